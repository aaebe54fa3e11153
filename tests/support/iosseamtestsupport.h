#ifndef IOSSEAMTESTSUPPORT_H
#define IOSSEAMTESTSUPPORT_H

#include "LibCore/fileutils/hviosseam.h"

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

// A fault-injecting I/O seam, installed for its lifetime: it records every
// call (kind and path) and can fail the call with a given number, or every
// call of a kind, with a given errno, or skip every call of a kind.
class HVTestIosSeam : public HVIosSeam {
public:
    struct Record {
        Call call;
        std::string path;
        // What the seam answered: 0 ran, an errno failed it, kSkip skipped it.
        int verdict;
    };

    HVTestIosSeam();
    ~HVTestIosSeam() override;

    int intercept(Call call, const char* path) override;

    // Fails the call with this number (1 for the first call after the seam
    // was made or cleared, of any kind).
    void fail_call(int number, int error);
    // Fails the occurrence-th call of the kind (0: every one).
    void fail_kind(Call call, int error, int occurrence = 0);
    // Fails the occurrence-th call of the kind and every later one, as a
    // fault that does not clear (a full disk, a file made read-only).
    void fail_kind_from(Call call, int error, int occurrence);
    void skip_kind(Call call);
    // Forgets the calls seen and the faults set.
    void clear();

    int total() const;
    int count(Call call) const;
    const std::vector<Record>& calls() const;
    // The first recorded path of a call of the kind, "" when there is none.
    std::string path_of(Call call) const;
    // "open make_temporary write ..." for test output.
    std::string sequence() const;

private:
    struct Fault {
        Call call;
        bool byKind;
        int number;
        int verdict;
        bool onward;
    };
    static bool matches(const Fault& fault, int ofKind);
    int verdict_for(Call call, int number, int ofKind) const;

    std::vector<Record> m_calls;
    std::vector<Fault> m_faults;
    HVIosSeam* m_previous;
};

// The faults of the seam, on the files of one folder only: another program
// locks the data file, not the configuration.
class HVFolderTestIosSeam : public HVTestIosSeam {
public:
    explicit HVFolderTestIosSeam(const std::string& folder)
        : m_folder(!folder.empty() && folder.back() == '/' ? folder : folder + "/") {}
    int intercept(Call call, const char* path) override {
        const bool inFolder = path != nullptr && std::string(path).rfind(m_folder, 0) == 0;
        return inFolder ? HVTestIosSeam::intercept(call, path) : 0;
    }

private:
    std::string m_folder;
};

namespace hvtest {

// How the file refuses a save: a real full disk (a failed write), or a file
// that another program holds locked, or a folder the user may not write to
// (refused through the seam as the system refuses them).
struct SaveRefusal {
    const char* name;
    HVIosSeam::Call call;
    int error;
    bool full_disk() const { return call == HVIosSeam::Write; }
};

inline void PrintTo(const SaveRefusal& r, std::ostream* out) { *out << r.name; }

const SaveRefusal kSaveRefusals[] = {
    {"OnAFullDisk", HVIosSeam::Write, ENOSPC},
    {"OfALockedFile", HVIosSeam::Rename, EBUSY},
    {"InAReadOnlyFolder", HVIosSeam::MakeTemporary, EACCES},
};

}  // namespace hvtest

#endif
