// The settings entries' values: numbers through the locale, dates and ticks as stored.
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/form/hvsettingsentry.h"
#include "LibGui/qt/tests/settingsdialogtestsupport.h"

#include <QCheckBox>
#include <QTest>

using hvguitest::ModalAnswerer;
using hvguitest::SettingsDialogTest;

namespace {

// Values go through the dialog as the user leaves them: Ok after the answer's edits.
class SettingsValues : public SettingsDialogTest {
protected:
    // The separator belongs to the shared locale object, so the old one is read before the comma
    // is set, and the destructor puts it back. With a fixed comma, 1500 shows as "1,500" whatever
    // the machine's locale.
    SettingsValues() : m_separator(HVLocale::instance()->group_separator()) {
        HVLocale::instance()->set_group_separator(",");
    }
    ~SettingsValues() override { HVLocale::instance()->set_group_separator(m_separator); }

    // Runs a dialog of one entry; the edit gets the entry's form item, then Ok is pressed.
    int run_entry(const std::string& key, int type, const std::function<void(HVFormItemQt*)>& edit) {
        auto* dialog = new HVSettingsQt(nullptr);
        // The key doubles as the label, by which the item is found again below.
        dialog->add_setting(key, key, type);
        return run(dialog, {[&](QWidget* modal) {
                       auto* d = qobject_cast<HVSettingsQt*>(modal);
                       ASSERT_NE(d, nullptr);
                       HVFormItemQt* item = d->form()->find_item(key);
                       ASSERT_NE(item, nullptr);
                       // An empty function means no edit, so Ok writes what was read.
                       if (edit) edit(item);
                       button(d, "Ok")->click();
                   }});
    }
    // Key events pass through the field's input checks as a user's typing does, which setText
    // would go round. The old text is deleted first, or the new one would be added to it.
    static void type_text(HVFormItemQt* item, const char* text) {
        item->line_edit()->selectAll();
        item->line_edit()->del();
        QTest::keyClicks(item->line_edit(), text);
    }

    std::string m_separator;
};

}  // namespace

// The comma belongs to the display: "1,500" is shown for the stored 1500, and the typed "2,500" is
// stored as 2500.
TEST_F(SettingsValues, AWholeNumberShowsThroughTheLocaleAndIsStoredAsDigits) {
    store("Limit", "1500");
    EXPECT_EQ(run_entry("Limit", 3,
                        [](HVFormItemQt* item) {
                            EXPECT_EQ(item->line_edit()->text(), QString("1,500"));
                            type_text(item, "2,500");
                        }),
              HVErrC_ok);
    EXPECT_EQ(value("Limit"), "2500");
    EXPECT_TRUE(has_line("Limit=2500"));
}

// Reading must not stop at the comma, which would turn "1,500" into 1.
TEST_F(SettingsValues, ATypedNumberWithAGroupSeparatorReadsBackWhole) {
    store("Limit", "7");
    EXPECT_EQ(run_entry("Limit", 3, [](HVFormItemQt* item) { type_text(item, "1,500"); }), HVErrC_ok);
    EXPECT_EQ(value("Limit"), "1500");
    auto* dialog = new HVSettingsQt(nullptr);
    dialog->add_setting("Limit", "Limit", 3);
    ASSERT_EQ(dialog->update_display(), HVErrC_ok);
    EXPECT_EQ(dialog->form()->find_item("Limit")->line_edit()->text(), QString("1,500"));
    // This dialog was never run, so the test has to delete it.
    delete dialog;
}

// Ok without an edit must not tidy a value: the "2" behind a ticked box does not become "1", nor
// does the "0.25" of type 4.
TEST_F(SettingsValues, UntouchedEntriesAreWrittenBackAsTheyWereRead) {
    struct Case {
        int type;
        const char* stored;
    } cases[] = {{3, "1500"}, {2, "2"}, {4, "0.25"}, {5, "Now +6Hours"}, {6, "90 minutes"}, {7, "51.5, -0.25"},
                 {8, "/tmp/notes.txt"}, {1, "plain"}};
    for (const Case& c : cases) {
        const std::string key = "Key" + std::to_string(c.type);
        store(key, c.stored);
        EXPECT_EQ(run_entry(key, c.type, nullptr), HVErrC_ok) << c.type;
        EXPECT_EQ(value(key), c.stored) << c.type;
    }
}

// The words are stored and not the moment they work out to, so the date stays relative to now.
TEST_F(SettingsValues, AChangedDateIsStoredAsTheTextTheUserLeft) {
    store("Start", "Now +6Hours");
    EXPECT_EQ(run_entry("Start", 5, [](HVFormItemQt* item) { type_text(item, "Now +1Days"); }), HVErrC_ok);
    EXPECT_EQ(value("Start"), "Now +1Days");
}

TEST_F(SettingsValues, ATickedBoxIsStoredAsOne) {
    store("Flag", "0");
    EXPECT_EQ(run_entry("Flag", 2, [](HVFormItemQt* item) { item->check_box()->click(); }), HVErrC_ok);
    EXPECT_EQ(value("Flag"), "1");
}

// Types 0 to 9 give an item. Type 0 shares the item type of 1, and 4 that of 2; the others keep
// their number. Just outside that range, 10 and -1 give null.
TEST_F(SettingsValues, AnEntryMakesTheItemOfItsType) {
    struct Case {
        int type;
        int itemType;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}};
    for (const Case& c : cases) {
        HVSettingsEntry entry("K", "L", "", c.type);
        // make_item leaves its result to the caller, and no form takes it over here.
        std::unique_ptr<HVFormItemQt> item(entry.make_item());
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_EQ(item->data_type(), c.itemType) << c.type;
        EXPECT_EQ(item->label(), "L");
    }
    HVSettingsEntry unknown("K", "L", "", 10);
    EXPECT_EQ(unknown.make_item(), nullptr);
    HVSettingsEntry negative("K", "L", "", -1);
    EXPECT_EQ(negative.make_item(), nullptr);
}
