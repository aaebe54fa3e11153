// The reminder schemes: their responses, where a reminder shows, choices and settings key.
#include "LibGui/tests/notifytestsupport.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using namespace notifytest;

// Checks a reminder scheme mostly through tables, with the expected values beside the input of
// each row. A given response is first normalised against the list and the tray, and the stored
// result then decides where a reminder shows. TrayMessages sets the tray's answer only while the
// object lives, so it has to stand before the scheme whose response depends on it. With no such
// object alive the tray counts as showing no messages.
struct ResponseCase {
    int given;
    bool hasList;
    bool trayMessages;
    int stored;
};

// The normalisation table, under both answers of the tray.
const ResponseCase kResponses[] = {
    {100, true, true, 100}, {100, false, false, 100}, {80, true, true, 80},  {80, false, true, 80},
    {80, true, false, 40},  {80, false, false, 20},   {60, true, true, 40},  {60, false, true, 20},
    {60, true, false, 40},  {40, true, true, 40},     {40, false, true, 20}, {40, false, false, 20},
    {20, true, true, 20},   {20, false, false, 20},   {55, true, true, 55},  {55, false, false, 55},
    {0, true, true, 0},     {-3, false, false, -3},
};

// The second scheme starts at 100, which is stored unchanged with or without a list, so its final
// value comes from set_response alone. With no tray messages, 80 becomes 40 if there is a list and
// 20 if not, while 55, 0 and -3 stay as given.
TEST(NotifyScheme, ConstructorAndSetResponseNormaliseAlike) {
    for (const ResponseCase& c : kResponses) {
        TrayMessages tray(c.trayMessages);
        HVNotifyScheme made(1000, "Reminders", c.given, "", c.hasList, HVColour(0, 0, 0, 100));
        EXPECT_EQ(c.stored, made.response()) << c.given << " list " << c.hasList << " tray " << c.trayMessages;
        HVNotifyScheme changed(1000, "Reminders", 100, "", c.hasList, HVColour(0, 0, 0, 100));
        changed.set_response(c.given);
        EXPECT_EQ(c.stored, changed.response()) << c.given << " list " << c.hasList << " tray " << c.trayMessages;
    }
}

TEST(NotifyScheme, WithoutAProbeTheTrayShowsNoMessages) {
    EXPECT_FALSE(HVNotifyScheme::tray_shows_messages());
    HVNotifyScheme made(1000, "Reminders", 80, "", true, HVColour(0, 0, 0, 100));
    EXPECT_EQ(40, made.response());
}

struct ShowCase {
    int response;
    bool hasList;
    bool dialog;
    bool trayMessage;
    bool inList;
};

// With a list, each response here except 20 also puts the reminder in the list, so 100 gives
// dialog and list together. The value 55, which is not among the choices, shows in the list or
// nowhere.
TEST(NotifyScheme, WhereAReminderShows) {
    TrayMessages tray(true);
    const ShowCase cases[] = {
        {100, true, true, false, true},   {100, false, true, false, false}, {80, true, false, true, true},
        {80, false, false, true, false},  {40, true, false, false, true},   {20, true, false, false, false},
        {55, true, false, false, true},   {55, false, false, false, false},
    };
    for (const ShowCase& c : cases) {
        HVNotifyScheme made(1000, "Reminders", c.response, "", c.hasList, HVColour(0, 0, 0, 100));
        EXPECT_EQ(c.dialog, made.shows_dialog()) << c.response << " " << c.hasList;
        EXPECT_EQ(c.trayMessage, made.shows_tray_message()) << c.response << " " << c.hasList;
        EXPECT_EQ(c.inList, made.shows_in_list()) << c.response << " " << c.hasList;
    }
}

TEST(NotifyScheme, TrayMessageIsAskedAgainOnEveryCall) {
    HVNotifyScheme* made = nullptr;
    {
        TrayMessages tray(true);
        // Made while the tray shows messages, so 80 is stored as it is; made after the block it
        // would become 40 and the checks below would not reach the tray question.
        made = scheme(1000, 80, true);
        EXPECT_TRUE(made->shows_tray_message());
    }
    EXPECT_EQ(80, made->response());
    EXPECT_FALSE(made->shows_tray_message());
    // This scheme was added to no list, so the test deletes it itself.
    delete made;
}

struct ChoiceCase {
    bool hasList;
    bool trayMessages;
    std::vector<int> values;
};

// 100 and 20 are offered in every case, 80 needs the tray and 40 needs the list. The order counts
// too: values run from high to low.
TEST(NotifyScheme, ChoicesFollowTheTrayAndTheList) {
    const ChoiceCase cases[] = {
        {true, true, {100, 80, 40, 20}},
        {true, false, {100, 40, 20}},
        {false, true, {100, 80, 20}},
        {false, false, {100, 20}},
    };
    const std::map<int, std::string> texts = {{100, "Show an alert dialog"},
                                              {80, "Pop up a warning message"},
                                              {40, "Show in the notification list"},
                                              {20, "Don't show a warning"}};
    for (const ChoiceCase& c : cases) {
        TrayMessages tray(c.trayMessages);
        HVNotifyScheme made(1000, "Reminders", 20, "", c.hasList, HVColour(0, 0, 0, 100));
        const HVIdString choices = made.response_choices();
        // Stops the test on a wrong count, because the loop runs to choices.size() and would index
        // past the end of c.values if there were more choices than expected.
        ASSERT_EQ(static_cast<int>(c.values.size()), choices.size()) << c.hasList << c.trayMessages;
        for (int i = 0; i < choices.size(); ++i) {
            EXPECT_EQ(HVId(c.values[i], -1, -1), choices.id_at(i)) << i;
            EXPECT_EQ(texts.at(c.values[i]), choices.name_at(i)) << i;
        }
    }
}

TEST(NotifyScheme, SettingsKeyIsTheWordAndTheDecimalId) {
    // The id goes in without padding and with its sign, so 7 and -2 keep their short forms.
    const std::pair<int, const char*> cases[] = {{1001, "NotifyScheme1001"}, {1000, "NotifyScheme1000"},
                                                 {7, "NotifyScheme7"}, {-2, "NotifyScheme-2"}};
    for (const auto& c : cases) {
        HVNotifyScheme made(c.first, "Reminders", 20, "", false, HVColour(0, 0, 0, 100));
        EXPECT_EQ(c.second, made.settings_key());
    }
}

TEST(NotifyScheme, KeepsWhatItWasMadeWith) {
    HVNotifyScheme made(1002, "Prayer reminders", 40, ":/icons/pray.png", true, HVColour(10, 20, 30, 40));
    EXPECT_EQ(1002, made.id());
    EXPECT_EQ("Prayer reminders", made.name());
    EXPECT_EQ(":/icons/pray.png", made.icon());
    EXPECT_TRUE(made.has_list());
    EXPECT_EQ(HVColour(10, 20, 30, 40), made.colour());
}

}  // namespace
