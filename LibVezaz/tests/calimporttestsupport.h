#ifndef CALIMPORTTESTSUPPORT_H
#define CALIMPORTTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"

#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace caltest {

// The unit id of grams and the value id of protein, as the import tests' targets use them.
constexpr int kGram = 100;
constexpr int kProtein = 8;
// The unit id of kilocalories and the value ids of energy and fibre.
constexpr int kKilocalorie = 0;
constexpr int kEnergy = 0;
constexpr int kFibre = 7;

inline std::string import_fixture(const std::string& name) {
    return std::string(HV_TEST_DATA_DIR) + "/calimport/" + name;
}

// A file of the given bytes in a folder of the test's own.
class ScratchFile {
public:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string folder() const { return m_folder.path().toStdString(); }

private:
    QTemporaryDir m_folder;
};

inline HVDCalTarget* add_value_target(HVCalMgr& manager, int valueId, int units) {
    HVDCalTarget* target = nullptr;
    EXPECT_EQ(0, manager.new_target(target));
    target->set_value_id(valueId);
    target->set_units(units);
    target->set_food(true);
    target->set_exercise(false);
    return target;
}

inline HVDInput* find_input_named(HVCalMgr& manager, const std::string& name) {
    const HVDBContainer<HVDInput>& inputs = manager.cal_data()->m_inputs;
    for (int i = 0; i < inputs.size(); ++i)
        if (inputs.at(i)->name() == name) return inputs.at(i);
    return nullptr;
}

// The user text of the current error, the stack emptied after.
inline std::string take_error_text() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    const std::string text = detail != nullptr ? detail->message(1) : std::string("(no error)");
    HVError::instance()->clear_details();
    return text;
}

}  // namespace caltest

#endif
