// "Your Details": the first-run walk through the tabs, the profile editor, the
// height and weight with their units, the ranges, the warnings and Cancel.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdateselectqt.h"
#include "LibVezaz/qt/cal/hvdcaluserqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"
#include "LibVezaz/qt/cal/tests/goaltestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <fstream>
#include <sstream>

using namespace goaltest;
using hvtypeedittest::click;

namespace {

// Drives the profile dialog as a user would and compares what it shows with what it stores. The
// fixture records one height and opens the dialog through run, whose steps act inside the modal
// loop and have to close the dialog before its status comes back. Some tests leave the profile
// unset, so that the button walks the tabs with Next; others call set_set_up first, so that a
// single Ok applies and closes. Checks inside the steps catch what is written before Ok or Cancel,
// and checks after run read the final state of the manager, targets and measurements.
std::string golden(const char* name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class UserDetails : public GoalWorld {
protected:
    UserDetails() {
        HVDMeasurement* height = nullptr;
        // The height is dated 86400 seconds, one day, back, so a height typed in a test is the
        // later one and is what a query as of now returns. The amount is in the base unit: 1.6
        // appears in the field as 160.
        manager().add_measurement(HVDate::now() - HVDuration::from_seconds(86400), height, target(HVCalValue_Height),
                                  1.6);
        caller.show();
    }
    // Opens the dialog and runs the steps in it, then any further answers; the status of open.
    int run(const std::function<void(QWidget*)>& steps, std::vector<ModalAnswerer::Answer> more = {}) {
        int status = -1;
        // The steps answer the first modal window, the dialog itself. The further answers follow
        // in the order in which the steps open message boxes.
        std::vector<ModalAnswerer::Answer> answers{hvtypeedittest::deferred(steps)};
        answers.insert(answers.end(), more.begin(), more.end());
        // open does not return until the dialog is closed, so status is valid once answered is
        // done. The captures by reference hold for just that long.
        answered([&] { status = HVDCalUserQt::open(&world.vezaz(), &caller); }, answers, &titles);
        return status;
    }
    // Finds a descendant by object name at any depth. A miss is reported with its name through
    // EXPECT, because the ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    template <class T>
    static T* child(QWidget* dialog, const char* name) {
        T* found = dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static HVLineEditQt* field(QWidget* d, const char* name) { return child<HVLineEditQt>(d, name); }
    // The tracker page has a name field of its own.
    static HVLineEditQt* name_field(QWidget* d) {
        return child<HVLineEditQt>(child<QWidget>(d, "infoTab"), "nameField");
    }
    static std::string text(QWidget* d, const char* name) { return field(d, name)->text().toStdString(); }
    // Gives the page's object name, such as infoTab, and not the caption "Age" that the user sees.
    // The expected walks are written in these names.
    static std::string tab(QWidget* d) {
        return child<QTabWidget>(d, "tabWidget")->currentWidget()->objectName().toStdString();
    }
    // One button serves as Ok, Next and Finished by changing its caption, so it is looked up
    // afresh on each call. Null means that no button has one of the three captions, which also
    // ends the loop of the first-run walk.
    static QPushButton* ok_button(QWidget* d) {
        for (const char* label : {"Ok", "Next", "Finished"})
            for (QPushButton* b : child<HVButtonBoxQt>(d, "buttonBox")->findChildren<QPushButton*>())
                if (b->text() == label) return b;
        return nullptr;
    }
    // Pastes the text over the field's, as one change.
    static void paste_over(HVLineEditQt* field, const char* text) {
        QApplication::clipboard()->setText(text);
        field->setFocus();
        // With everything selected the paste replaces the text in one go. Entered key by key, 160
        // would pass through 1 and 16, which are other heights than the stored one.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // The item is found by the unit code it carries as data, so captions and order in the combo do
    // not matter. For a code the combo does not offer, findData gives -1 and setCurrentIndex then
    // clears the choice.
    static void choose_unit(QWidget* d, const char* combo, int unit) {
        QComboBox* box = child<QComboBox>(d, combo);
        box->setCurrentIndex(box->findData(unit));
    }
    // The empty slot sets no limit on the dates, so the fixture's height from the day before is
    // counted too.
    int measurement_count(int valueId) {
        return manager().measurements_in(HVDateSlot(), valueId).size();
    }
    // The result is in the base unit, 70000 for a weight of 70 kg, whatever units the target
    // shows.
    double measured(int valueId) { return manager().measured_value(HVDate::now(), target(valueId)); }
    // Set up, with the energy and exercise ranges typed in those units rather than calculated.
    void type_energy_in(int energyUnits, int exerciseUnits) {
        manager().set_set_up(true);
        for (const auto& each : {std::make_pair(HVCalValue_Energy, energyUnits),
                                 std::make_pair(HVCalValue_ExerciseEnergy, exerciseUnits)}) {
            target_of(each.first)->set_units(each.second);
            // Both targets have to leave the calculated mode, since the exercise field cannot be
            // typed in while the range is calculated.
            target_of(each.first)->set_calculated(false);
        }
    }

    QWidget caller;
    // Titles of the modal windows in the order in which they were answered, the dialog before the
    // boxes it opens.
    std::vector<QString> titles;
};

// Finishing the walk makes has_content true, and the next opening then offers Ok in place of Next.
// The second run therefore depends on the first.
TEST_F(UserDetails, TheFirstRunWalksTheTabsWithNextUpToFinished) {
    ASSERT_FALSE(manager().has_content());
    std::vector<std::string> walk;
    EXPECT_EQ(run([&](QWidget* d) {
                  EXPECT_EQ(d->windowTitle(), "Your Details");
                  QTabWidget* tabs = child<QTabWidget>(d, "tabWidget");
                  std::vector<std::string> names;
                  for (int i = 0; i < tabs->count(); ++i) names.push_back(tabs->tabText(i).toStdString());
                  EXPECT_EQ(names, (std::vector<std::string>{"Age", "Sex", "Active", "Weight", "Goal", "Tracker",
                                                             "Daily", "Fast"}));
                  // Seven clicks do for eight tabs as Daily is skipped, and the bound ends the
                  // loop should a click fail to move on. Tab and caption are noted before the
                  // click, because the click changes the tab or closes the dialog.
                  for (int step = 0; step < 7 && ok_button(d); ++step) {
                      walk.push_back(tab(d) + " " + ok_button(d)->text().toStdString());
                      click(ok_button(d));
                  }
              }),
              HVErrC_ok);
    // Without a tracker in use the Tracker tab's Next skips Daily.
    EXPECT_EQ(walk, (std::vector<std::string>{"infoTab Next", "sexTab Next", "activityTab Next", "weightTab Next",
                                              "goalTab Next", "trackerTab Next", "fastTab Finished"}));
    EXPECT_TRUE(manager().has_content());
    // The next opening edits the profile: Ok applies and closes at once.
    std::string okText;
    EXPECT_EQ(run([&](QWidget* d) {
                  okText = ok_button(d)->text().toStdString();
                  type_into(name_field(d), "Alex");
                  click(ok_button(d));
              }),
              HVErrC_ok);
    EXPECT_EQ(okText, "Ok");
    EXPECT_EQ(manager().name(), "Alex");
}

TEST_F(UserDetails, WithATrackerInUseTheTrackerTabGoesOnToDaily) {
    manager().tracker().set_use_tracker(true);
    std::vector<std::string> walk;
    run([&](QWidget* d) {
        // Tabs count from 0, so 5 is Tracker, after Age, Sex, Active, Weight and Goal. From there
        // three clicks pass Tracker, Daily and Fast, and the last one closes the dialog.
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(5);
        for (int step = 0; step < 3; ++step) {
            walk.push_back(tab(d));
            click(ok_button(d));
        }
    });
    EXPECT_EQ(walk, (std::vector<std::string>{"trackerTab", "dailyTab", "fastTab"}));
    EXPECT_TRUE(manager().has_content());
}

// Ticks the tracker page's boxes for an all-day tracker that records steps.
void use_step_tracker(QWidget* d) {
    // tick toggles a check box, so this helper expects both boxes to be clear, as they are for a
    // tracker not yet in use.
    tick(d->findChild<QCheckBox*>("trackerCheckbox"));
    tick(d->findChild<QRadioButton*>("useDayRadio"));
    tick(d->findChild<QCheckBox*>("recordStepsCheckbox"));
}

TEST_F(UserDetails, TheTrackerSetUpStoredOnItsTabSurvivesTheDailyPage) {
    const auto countsDaily = [this] {
        return target_of(HVCalValue_Steps)->applies_to(false, true, "Daily");
    };
    // The Steps target must not count for the day beforehand, or the later checks would pass
    // without the tracker page having done anything.
    ASSERT_FALSE(countsDaily());
    std::vector<std::string> walk;
    run([&](QWidget* d) {
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(5);
        use_step_tracker(d);
        for (int step = 0; step < 3; ++step) {
            walk.push_back(tab(d));
            click(ok_button(d));
            // The first click has already stored the tracker page. The same check after run shows
            // that the Daily and Fast pages, applied later, did not write older settings over it.
            if (step == 0) {
                EXPECT_TRUE(countsDaily());
            }
        }
    });
    EXPECT_EQ(walk, (std::vector<std::string>{"trackerTab", "dailyTab", "fastTab"}));
    EXPECT_TRUE(manager().tracker().use_tracker());
    EXPECT_TRUE(countsDaily());
    EXPECT_TRUE(manager().has_content());
}

TEST_F(UserDetails, CancelPutsBackTheTrackerAndTheTargetsItSetUp) {
    EXPECT_EQ(run([&](QWidget* d) {
                  child<QTabWidget>(d, "tabWidget")->setCurrentIndex(5);
                  use_step_tracker(d);
                  click(ok_button(d));
                  // The Next must have stored the tracker by now, or Cancel would have nothing to
                  // put back.
                  EXPECT_TRUE(manager().tracker().use_tracker());
                  click(hvtypeedittest::box_button(d, "Cancel"));
              }),
              HVErrC_okCancel);
    EXPECT_FALSE(manager().tracker().use_tracker());
    // Setting up the tracker also changed the Steps target, a separate record, so restoring the
    // tracker alone would not be enough.
    EXPECT_FALSE(target_of(HVCalValue_Steps)->applies_to(false, true, "Daily"));
}

TEST_F(UserDetails, AHeightEqualToTheLatestCreatesNothingAndADifferentOneOneMeasurement) {
    ASSERT_EQ(measurement_count(HVCalValue_Height), 1);
    // Marks the profile as set up, so that Ok closes the dialog at once from the Weight tab and
    // does not go on to the next one.
    manager().set_set_up(true);
    run([&](QWidget* d) {
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(3);
        EXPECT_EQ(text(d, "heightField"), "160");
        paste_over(field(d, "heightField"), "160");
        EXPECT_EQ(measurement_count(HVCalValue_Height), 1);
        type_into(field(d, "heightField"), "170");
        EXPECT_EQ(measurement_count(HVCalValue_Height), 2);
        EXPECT_DOUBLE_EQ(measured(HVCalValue_Height), 1.7);
        // A second height corrects the measurement the first one made: 170 added a second
        // measurement of 1.7, and 172 turns it into 1.72 while the count stays 2. Corrections
        // within one opening do not pile up.
        type_into(field(d, "heightField"), "172");
        EXPECT_EQ(measurement_count(HVCalValue_Height), 2);
        EXPECT_DOUBLE_EQ(measured(HVCalValue_Height), 1.72);
        click(ok_button(d));
    });
    EXPECT_EQ(measurement_count(HVCalValue_Height), 2);
}

// A cleared or stray field reads as 0, which would become the latest weight
// that every recommendation uses.
TEST_F(UserDetails, AnEmptyOrNonNumericHeightOrWeightRecordsNothing) {
    manager().set_set_up(true);
    run([&](QWidget* d) {
        // No text, text that is no number, and a typed zero all have to be passed over. After the
        // three rounds in both fields the counts are still 1 and the weight is still 70000.
        for (const char* typed : {"", "abc", "0"}) {
            type_into(field(d, "weightField"), typed);
            type_into(field(d, "heightField"), typed);
        }
        click(ok_button(d));
    });
    EXPECT_EQ(measurement_count(HVCalValue_Height), 1);
    EXPECT_EQ(measurement_count(HVCalValue_Weight), 1);
    EXPECT_DOUBLE_EQ(measured(HVCalValue_Weight), 70000);
}

TEST_F(UserDetails, KilogramsToPoundsKeepsTheQuantityAndTheRangesFollow) {
    manager().set_set_up(true);
    run([&](QWidget* d) {
        EXPECT_EQ(text(d, "weightField"), "70");
        choose_unit(d, "weightUnitsCombo", kLb);
        EXPECT_EQ(target_of(HVCalValue_Weight)->units(), kLb);
        // 70000 / 453.592 = 154.3237, which is shown rounded to 154.324. Only the display changes
        // with the unit, not the stored weight.
        EXPECT_EQ(text(d, "weightField"), "154.324");
        const HVDCalTarget* weight = target_of(HVCalValue_Weight);
        EXPECT_EQ(text(d, "minimumWeightField"), HVUnits::format_unit_value(weight->minimum(), kLb, -1, true, false));
        // A field left as shown is not read back: no new weight, however often the form applies.
        tick(child<QRadioButton>(d, "maleRadio"));
        tick(child<QRadioButton>(d, "femaleRadio"));
        EXPECT_EQ(measurement_count(HVCalValue_Weight), 1);
        EXPECT_DOUBLE_EQ(measured(HVCalValue_Weight), 70000);
        type_into(field(d, "weightField"), "150");
        // 150 lb comes to 68038.8 in the base unit. The small tolerance allows for floating-point
        // error in the conversion.
        EXPECT_NEAR(measured(HVCalValue_Weight), 150 * 453.592, 1e-6);
        click(ok_button(d));
    });
    EXPECT_EQ(measurement_count(HVCalValue_Weight), 2);
}

TEST_F(UserDetails, TheWeightCheckBoxSwitchesBetweenTheCalculatedAndATypedRange) {
    manager().set_set_up(true);
    ASSERT_TRUE(target_of(HVCalValue_Weight)->is_calculated());
    run([&](QWidget* d) {
        // The pages of the other tabs are hidden, and isVisibleTo takes hidden parents below the
        // dialog into account. The warning button would count as invisible if its tab were not the
        // current one.
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(3);
        QCheckBox* box = child<QCheckBox>(d, "weightCheckbox");
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(field(d, "minimumWeightField")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "weightWarningButton")->isVisibleTo(d));
        // This unticks the box and ends the calculated range; the same call further down ticks it
        // again.
        tick(box);
        EXPECT_TRUE(field(d, "minimumWeightField")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "weightWarningButton")->isVisibleTo(d));
        EXPECT_FALSE(target_of(HVCalValue_Weight)->is_calculated());
        // Typing the range re-shows the calorie range only, never the typed field.
        type_into(field(d, "minimumWeightField"), "52");
        type_into(field(d, "maximumWeightField"), "66");
        EXPECT_EQ(text(d, "minimumWeightField"), "52");
        EXPECT_DOUBLE_EQ(target_of(HVCalValue_Weight)->minimum(), 52000);
        EXPECT_DOUBLE_EQ(target_of(HVCalValue_Weight)->maximum(), 66000);
        tick(box);
        EXPECT_FALSE(field(d, "minimumWeightField")->isEnabled());
        EXPECT_TRUE(target_of(HVCalValue_Weight)->is_calculated());
        EXPECT_EQ(text(d, "minimumWeightField"),
                  HVUnits::format_unit_value(target_of(HVCalValue_Weight)->minimum(), kKg, -1, true, false));
        // If the calculated minimum happened to be 52, the check above would pass even with the
        // typed text left in place. This rules that out.
        EXPECT_NE(text(d, "minimumWeightField"), "52");
        click(ok_button(d));
    });
}

// The exercise field shows the Energy (Exercise) target's own units: read in the
// Energy target's, it was rescaled when the two differed.
TEST_F(UserDetails, TheCalorieRangeIsReadInTheUnitsItIsShownIn) {
    HVDCalTarget* energy = target_of(HVCalValue_Energy);
    HVDCalTarget* exercise = target_of(HVCalValue_ExerciseEnergy);
    // The units differ on purpose: with the same units for both targets, reading the exercise
    // field in the wrong ones would not change the number.
    type_energy_in(kKcal, kKj);
    run([&](QWidget* d) {
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(3);
        EXPECT_FALSE(child<QCheckBox>(d, "calorieCheckbox")->isChecked());
        EXPECT_TRUE(field(d, "exerciseField")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "calorieWarningButton")->isVisibleTo(d));
        type_into(field(d, "minimumCalorieField"), "1500");
        type_into(field(d, "maximumCalorieField"), "2000");
        type_into(field(d, "exerciseField"), "500");
        // These fields wait for the next apply.
        EXPECT_NE(energy->minimum(), HVUnits::to_base_unit(1500, kKcal));
        EXPECT_NE(exercise->minimum(), 500);
        click(ok_button(d));
    });
    EXPECT_DOUBLE_EQ(energy->minimum(), HVUnits::to_base_unit(1500, kKcal));
    EXPECT_DOUBLE_EQ(energy->maximum(), HVUnits::to_base_unit(2000, kKcal));
    // The field was shown in kJ, so the typed 500 is stored as 500 in the base unit. The target's
    // units then become kcal, like the Energy target's, without rescaling the amount.
    EXPECT_DOUBLE_EQ(exercise->minimum(), 500);
    EXPECT_EQ(exercise->units(), kKcal);
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: the typed name and calorie range, which wait for the next apply,
// stay for Ok.
TEST_F(UserDetails, ARedrawKeepsTheTypedNameAndCalorieRangeForOk) {
    HVDCalTarget* energy = target_of(HVCalValue_Energy);
    HVDCalTarget* exercise = target_of(HVCalValue_ExerciseEnergy);
    type_energy_in(kKcal, kKcal);
    run([&](QWidget* d) {
        type_into(name_field(d), "Robin");
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(3);
        type_into(field(d, "minimumCalorieField"), "1500");
        type_into(field(d, "maximumCalorieField"), "2000");
        type_into(field(d, "exerciseField"), "500");
        // At this point nothing typed has been stored. A redraw that filled the fields from the
        // stored values would bring back the old name and range, and Ok would then store those.
        EXPECT_EQ(qobject_cast<HVDialogQt*>(d)->update_display_all(true), HVErrC_ok);
        EXPECT_EQ(name_field(d)->text(), "Robin");
        click(ok_button(d));
    });
    EXPECT_EQ(manager().name(), "Robin");
    EXPECT_DOUBLE_EQ(energy->minimum(), HVUnits::to_base_unit(1500, kKcal));
    EXPECT_DOUBLE_EQ(energy->maximum(), HVUnits::to_base_unit(2000, kKcal));
    // Here both targets are in kcal, so the 500 is converted to the base unit, unlike the 500
    // typed in kJ in the test before.
    EXPECT_DOUBLE_EQ(exercise->minimum(), HVUnits::to_base_unit(500, kKcal));
}

TEST_F(UserDetails, TheCalorieCheckBoxSwitchesTheCalculatedRangeOnAndOff) {
    manager().set_set_up(true);
    run([&](QWidget* d) {
        child<QTabWidget>(d, "tabWidget")->setCurrentIndex(3);
        QCheckBox* box = child<QCheckBox>(d, "calorieCheckbox");
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(field(d, "exerciseField")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "calorieWarningButton")->isVisibleTo(d));
        tick(box);
        EXPECT_TRUE(field(d, "minimumCalorieField")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "calorieWarningButton")->isVisibleTo(d));
        // One box governs two targets: unticking it ends the calculated mode of Energy and of
        // Energy (Exercise) together.
        EXPECT_FALSE(target_of(HVCalValue_Energy)->is_calculated());
        EXPECT_FALSE(target_of(HVCalValue_ExerciseEnergy)->is_calculated());
        click(ok_button(d));
    });
}

TEST_F(UserDetails, MaleDisablesPregnancyButTheDueDateIsStored) {
    manager().set_set_up(true);
    const HVDate due = HVDate::from_fields(2026, 8, 1, 0, 0, 0, 0, 0);
    run([&](QWidget* d) {
        EXPECT_TRUE(child<QGroupBox>(d, "pregnantGroup")->isEnabled());
        tick(child<QRadioButton>(d, "maleRadio"));
        EXPECT_FALSE(child<QGroupBox>(d, "pregnantGroup")->isEnabled());
        // Disabling a group only keeps the user out, so the date can still be set from code. Ok
        // reads it whatever the sex.
        child<HVDateSelectQt>(d, "pregnantDue")->set_date(due);
        click(ok_button(d));
    });
    EXPECT_TRUE(manager().is_male());
    EXPECT_EQ(manager().pregnant_due().start_of_day(), due);
}

TEST_F(UserDetails, StoredCodesOutOfRangeCheckNoLevelAndShowTheFirstMethod) {
    manager().set_set_up(true);
    // The codes are put straight into the data: 7 belongs to none of the five levels and 9 to no
    // method in the combo.
    manager().cal_data()->m_activity = 7;
    manager().cal_data()->m_bmrMethod = 9;
    run([&](QWidget* d) {
        for (const char* name : {"inactiveRadio", "sedentaryRadio", "lightRadio", "moderateRadio", "heavyRadio"})
            EXPECT_FALSE(child<QRadioButton>(d, name)->isChecked()) << name;
        EXPECT_EQ(child<HVComboBoxQt>(d, "bmrMethodCombo")->currentText(), "Harris Benedict");
        click(ok_button(d));
    });
    // With no level checked, Ok has nothing to store and the 7 stays. The method combo does show
    // an entry, so Ok reads that one back and the 9 becomes 1.
    EXPECT_EQ(manager().activity(), 7);
    EXPECT_EQ(manager().bmr_method(), 1);
    run([&](QWidget* d) {
        tick(child<QRadioButton>(d, "moderateRadio"));
        click(ok_button(d));
    });
    EXPECT_EQ(manager().activity(), 3);
}

TEST_F(UserDetails, TheWarningButtonsShowTheirTexts) {
    manager().set_set_up(true);
    QString weightText, calorieText;
    run([&](QWidget* d) {
            child<QTabWidget>(d, "tabWidget")->setCurrentIndex(3);
            // Each click opens a message box and returns only when the box is answered. The two
            // answers passed to run are used in this order, the weight box first.
            click(child<QPushButton>(d, "weightWarningButton"));
            click(child<QPushButton>(d, "calorieWarningButton"));
            click(ok_button(d));
        },
        {box_answer(1, &weightText), box_answer(1, &calorieText)});
    EXPECT_EQ(titles, (std::vector<QString>{"Your Details", "Weight Range", "Calorie Intake"}));
    // golden reads in binary mode, so line ends have to match as well. A file that cannot be
    // opened yields an empty text, which does not match a real warning.
    EXPECT_EQ(weightText.toStdString(), golden("weight_range_warning.txt"));
    EXPECT_EQ(calorieText.toStdString(), golden("calorie_intake_warning.txt"));
}

TEST_F(UserDetails, CancelPutsBackWhatTheFormAndTheNextStepsWrote) {
    const std::string name = manager().name();
    const int activity = manager().activity();
    const double weightMinimum = target_of(HVCalValue_Weight)->minimum();
    EXPECT_EQ(run([&](QWidget* d) {
                  // The profile is not set up, so each click on the button is a Next that applies
                  // the page it leaves: Age, Sex, Active, Weight and Goal. Cancel has to undo the
                  // writes of all five.
                  type_into(name_field(d), "Robin");
                  click(ok_button(d));
                  tick(child<QRadioButton>(d, "maleRadio"));
                  click(ok_button(d));
                  tick(child<QRadioButton>(d, "heavyRadio"));
                  click(ok_button(d));
                  type_into(field(d, "weightField"), "90");
                  choose_unit(d, "weightUnitsCombo", kLb);
                  click(ok_button(d));
                  tick(d->findChild<HVDWeightGoalQt*>("goalWidget")->findChild<QCheckBox*>("goalCheckbox"));
                  click(ok_button(d));
                  // These two checks show that the steps had really written to the store, so that
                  // the comparisons after Cancel mean something.
                  EXPECT_EQ(manager().name(), "Robin");
                  EXPECT_TRUE(stored_goal().is_enabled());
                  click(hvtypeedittest::box_button(d, "Cancel"));
              }),
              HVErrC_okCancel);
    EXPECT_EQ(manager().name(), name);
    EXPECT_FALSE(manager().is_male());
    EXPECT_EQ(manager().activity(), activity);
    EXPECT_EQ(measurement_count(HVCalValue_Weight), 1);
    EXPECT_DOUBLE_EQ(measured(HVCalValue_Weight), 70000);
    EXPECT_EQ(target_of(HVCalValue_Weight)->units(), kKg);
    EXPECT_DOUBLE_EQ(target_of(HVCalValue_Weight)->minimum(), weightMinimum);
    EXPECT_FALSE(stored_goal().is_enabled());
    EXPECT_EQ(stored_goal().step_count(), 0);
    EXPECT_FALSE(manager().has_content());
}

TEST_F(UserDetails, WithoutAHeightTargetItsFieldIsOffAndNothingIsWritten) {
    // The removed object comes back through copy and belongs to the test, which deletes it.
    HVDBObject* copy = nullptr;
    ASSERT_EQ(world.vezaz().delete_object_step(target(HVCalValue_Height), &copy, true), HVErrC_ok);
    delete copy;
    manager().set_set_up(true);
    // Counted after the target is gone, so any effect of the deletion on the height's measurements
    // is left out. With -1 the count is not tied to one value, and a stray height beside the new
    // weight would show as one too many.
    const int measurements = manager().measurements_in(HVDateSlot(), -1).size();
    run([&](QWidget* d) {
        EXPECT_FALSE(field(d, "heightField")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "heightUnitsCombo")->isEnabled());
        type_into(field(d, "weightField"), "71");
        click(ok_button(d));
    });
    EXPECT_EQ(manager().measurements_in(HVDateSlot(), -1).size(), measurements + 1);
    EXPECT_DOUBLE_EQ(measured(HVCalValue_Weight), 71000);
}

TEST_F(UserDetails, WithoutAnEnergyTargetTheCalorieGroupIsNeitherFilledNorApplied) {
    HVDBObject* copy = nullptr;
    ASSERT_EQ(world.vezaz().delete_object_step(target(HVCalValue_Energy), &copy, true), HVErrC_ok);
    delete copy;
    manager().set_set_up(true);
    // 3 differs from 1, the code of the first method, so it would show if Ok stored a default in
    // place of the empty combo's missing choice.
    manager().set_bmr_method(3);
    const int exerciseUnits = target_of(HVCalValue_ExerciseEnergy)->units();
    run([&](QWidget* d) {
        EXPECT_EQ(child<QComboBox>(d, "calorieUnitsCombo")->count(), 0);
        EXPECT_EQ(child<HVComboBoxQt>(d, "bmrMethodCombo")->count(), 0);
        EXPECT_EQ(text(d, "exerciseField"), "");
        click(ok_button(d));
    });
    EXPECT_EQ(manager().bmr_method(), 3);
    EXPECT_EQ(target_of(HVCalValue_ExerciseEnergy)->units(), exerciseUnits);
}

TEST_F(UserDetails, TheDumpNamesTheDialog) {
    // dump works on a dialog that was built but not opened, and without a parent.
    HVDCalUserQt dialog(&world.vezaz(), nullptr);
    std::ostringstream out;
    dialog.dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "UserDetailsQt");
    EXPECT_NE(out.str().find(" Base Class\n"), std::string::npos);
}

}  // namespace
