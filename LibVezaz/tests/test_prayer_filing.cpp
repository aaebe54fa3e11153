// A prayer makes the containers of its updates and events when the first of
// them is filed below it. Each prayer is compared here with itself once the
// tree is rebuilt over the containers it holds by then, and with its file
// written and read back: the containers it holds, their order and tags, where
// each child stands, its lists and the file's bytes must not move, whatever
// the order of prayers and children in the table and however the containers
// came first.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using prayertest::without_change_places;

// The rows of the record's own container list in its dump.
int container_rows(const std::string& dump) {
    int rows = 0;
    for (const std::string& line : hvtest::lines_of(dump))
        if (line.find_first_not_of(' ') != std::string::npos &&
            line.compare(line.find_first_not_of(' '), 11, "containers[") == 0)
            ++rows;
    return rows;
}

// Which of the database's prayers made their containers, in table order; a
// dump makes them.
std::string made_containers(const HVDatabase& database) {
    std::string text;
    for (int slot = 0; slot < database.object_slot_count(); ++slot) {
        const HVDPrayer* prayer = dynamic_cast<const HVDPrayer*>(database.object_at(slot));
        if (prayer != nullptr && prayer->find_container("j") != nullptr) text += prayer->summary() + ";";
    }
    return text;
}

// What the database's prayers show of their children, in table order.
std::string shown_children(const HVDatabase& database) {
    std::string text;
    for (int slot = 0; slot < database.object_slot_count(); ++slot) {
        HVDPrayer* prayer = dynamic_cast<HVDPrayer*>(database.object_at(slot));
        if (prayer == nullptr) continue;
        text += prayer->summary();
        std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer->update_list());
        for (int i = 0; i < updates->size(); ++i) text += " j:" + updates->at(i)->summary();
        std::unique_ptr<HVPtrArray<HVDEvent>> events(prayer->event_list(true));
        for (int i = 0; i < events->size(); ++i) text += " a:" + events->at(i)->summary();
        std::ostringstream dump;
        prayer->dump(dump, 0);
        EXPECT_EQ(container_rows(dump.str()), 2) << prayer->summary();
        text += "\n" + without_change_places(dump.str());
    }
    return text;
}

// A vezaz with a file of its own (undoing an edit needs one), whose clock
// stands at noon of the test day, filing prayers and children.
class FilingWorld {
public:
    explicit FilingWorld(const std::string& name) : m_clock(hvtest::kPrayerNow), m_vezaz(HVVezaz_AppType) {
        const std::string path = hvtest::fresh_dir(name) + "/" + name + HVApplication::instance()->extension();
        hvtest::QuietErrors quiet;
        EXPECT_EQ(m_vezaz.create(path, true), HVErrC_ok);
    }

    HVVezaz& vezaz() { return m_vezaz; }

    HVDPrayer* prayer(const std::string& title) { return file(new HVDPrayer(), title); }
    // Files a prayer made elsewhere under the title.
    HVDPrayer* file(HVDPrayer* made, const std::string& title) {
        made->set_summary(title);
        EXPECT_EQ(m_vezaz.add_object(made, &m_vezaz, "y", "y", -1, "", -1), HVErrC_ok) << title;
        return made;
    }
    // A prayer with an update and then an event.
    HVDPrayer* parent(const std::string& title) {
        HVDPrayer* made = prayer(title);
        update(made, title + " update");
        event(made, title + " event");
        return made;
    }
    HVDJournal* update(HVDPrayer* parent, const std::string& summary) {
        return child<HVDJournal>(parent, "j", summary);
    }
    HVDEvent* event(HVDPrayer* parent, const std::string& summary) {
        return child<HVDEvent>(parent, "a", summary);
    }

private:
    template <class Child>
    Child* child(HVDPrayer* parent, const std::string& tag, const std::string& summary) {
        Child* made = new Child();
        made->set_summary(summary);
        EXPECT_EQ(m_vezaz.add_object(made, parent, tag, tag, -1, "", -1), HVErrC_ok) << summary;
        return made;
    }

    HVFixedClock m_clock;
    HVVezaz m_vezaz;
};

// A prayer whose dump made its containers.
HVDPrayer* dumped_prayer() {
    HVDPrayer* made = new HVDPrayer();
    std::ostringstream ignored;
    made->dump(ignored, 0);
    return made;
}

std::string written_file(HVDatabase& database) {
    std::ostringstream out;
    EXPECT_EQ(database.file_format()->write_file(out, 0, false, std::string()), HVErrC_ok);
    return out.str();
}

// One database of prayers and children, built by a recipe; the file written
// of it may be edited before it is read back.
struct FilingCase {
    const char* name;
    std::function<void(FilingWorld&)> build;
    std::function<std::string(const std::string&)> edit_file = [](const std::string& text) { return text; };
};

// The child's block in a written file files it under the tag instead.
std::string filed_under(const std::string& text, const std::string& summary, const std::string& tag) {
    const std::size_t at = text.find("!D+s!" + summary + "\n");
    const std::size_t container = text.find("!d+C!", at);
    if (at == std::string::npos || container == std::string::npos) {
        ADD_FAILURE() << summary << " not written";
        return text;
    }
    const std::size_t end = text.find('\n', container);
    return text.substr(0, container) + "!d+C!" + tag + text.substr(end);
}

// The children filed as the containers' first use filed them stand where a
// rebuild over the containers made by then files them.
void expect_same_when_found(HVDatabase& database) {
    const std::string first = shown_children(database);
    ASSERT_EQ(database.tree()->resolve(), HVErrC_ok);
    EXPECT_EQ(shown_children(database), first);
}

// The prayers of the case's file read back that made their containers.
std::string read_back_case(const FilingCase& row, int number) {
    SCOPED_TRACE(row.name);
    FilingWorld world("filing" + std::to_string(number));
    row.build(world);
    expect_same_when_found(world.vezaz());
    const std::string text = row.edit_file(written_file(world.vezaz()));
    HVVezaz read(HVVezaz_AppType);
    std::istringstream in(text);
    EXPECT_EQ(read.file_format()->read_file(in, false, false), HVErrC_ok);
    const std::string made = made_containers(read);
    expect_same_when_found(read);
    EXPECT_EQ(written_file(read), text);
    return made;
}

TEST(PrayerFiling, ChildrenStandAsWhenTheirContainersWereFound) {
    const FilingCase cases[] = {
        {"children after their prayers",
         [](FilingWorld& world) {
             HVDPrayer* first = world.prayer("first");
             HVDPrayer* second = world.prayer("second");
             world.prayer("none");
             world.update(first, "u1");
             world.event(second, "e1");
             world.event(first, "e2");
             world.update(first, "u3");
             world.update(second, "u4");
         }},
        {"children before their prayer",
         [](FilingWorld& world) {
             HVDPrayer* first = world.prayer("first");
             HVDJournal* early = world.update(first, "u1");
             HVDEvent* earlyEvent = world.event(first, "e1");
             HVDPrayer* later = world.prayer("later");
             world.update(first, "u2");
             ASSERT_EQ(world.vezaz().tree()->move_object(early, later, "j"), HVErrC_ok);
             ASSERT_EQ(world.vezaz().tree()->move_object(earlyEvent, later, "a"), HVErrC_ok);
             world.event(later, "e3");
         }},
        {"a prayer replaced after its children",
         [](FilingWorld& world) {
             HVDPrayer* first = world.parent("first");
             world.prayer("second");
             HVDPrayer* replacement = new HVDPrayer(*first);
             replacement->set_summary("replaced");
             ASSERT_EQ(world.vezaz().tree()->replace_object(first->id(), replacement, "y", "y", -1, ""), HVErrC_ok);
         }},
        {"containers made by the dump first",
         [](FilingWorld& world) {
             HVDPrayer* dumped = world.file(dumped_prayer(), "dumped");
             world.event(dumped, "e1");
             world.update(dumped, "u1");
             world.update(world.prayer("plain"), "u2");
             // Cleared while it holds containers, before it is filed.
             HVDPrayer* cleared = dumped_prayer();
             cleared->clear(true);
             world.event(world.file(cleared, "cleared"), "e2");
         }},
        {"a copied prayer and an assigned one",
         [](FilingWorld& world) {
             HVDPrayer* source = world.parent("source");
             world.event(world.file(new HVDPrayer(*source), "copy"), "e2");
             // Assigned to while it holds containers.
             HVDPrayer* assigned = dumped_prayer();
             assigned->assign(*source);
             world.update(world.file(assigned, "assigned"), "u2");
         }},
        {"an edit of a parent undone",
         [](FilingWorld& world) {
             HVDPrayer* edited = world.parent("edited");
             ASSERT_EQ(world.vezaz().save_changes("Add"), HVErrC_ok);
             hvtest::commit_change(world.vezaz(), edited, "Edit", [edited] { edited->set_summary("changed"); });
             const int id = edited->id();
             ASSERT_EQ(world.vezaz().session()->undo(), HVErrC_ok);
             HVDPrayer* restored = dynamic_cast<HVDPrayer*>(world.vezaz().find_object(id));
             ASSERT_NE(restored, nullptr);
             world.update(restored, "u2");
         }},
        {"a child of a tag no prayer files",
         [](FilingWorld& world) {
             world.update(world.prayer("only unknown"), "x1");
             HVDPrayer* mixed = world.prayer("mixed");
             world.update(mixed, "x2");
             world.event(mixed, "e1");
         },
         [](const std::string& text) { return filed_under(filed_under(text, "x1", "x"), "x2", "x"); }},
    };
    std::string made;
    int number = 0;
    for (const FilingCase& row : cases) made = read_back_case(row, ++number);
    // The prayer whose one child has a tag of no container made none.
    EXPECT_EQ(made, "mixed;");
}

}  // namespace
