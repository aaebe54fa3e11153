#ifndef HVDURATION_H
#define HVDURATION_H

#include <iosfwd>
#include <string>
#include <vector>

// A signed length of time in whole days (of 86400 seconds), seconds and
// microseconds, always normalised.
class HVDuration {
public:
    HVDuration();
    HVDuration(const HVDuration& other) = default;
    HVDuration& operator=(const HVDuration& other) = default;
    // No table of virtual operations: records hold many of these.
    void dump(std::ostream& out, int indent = 0) const;

    static HVDuration from_seconds(long long seconds);
    static HVDuration from_parts(int days, int seconds, int micro);
    void set(int days, int seconds, int micro);

    int days() const;
    int seconds() const;
    int micro() const;

    bool operator==(const HVDuration& other) const;
    bool operator!=(const HVDuration& other) const;
    bool operator<(const HVDuration& other) const;
    bool operator<=(const HVDuration& other) const;
    bool operator>(const HVDuration& other) const;
    bool operator>=(const HVDuration& other) const;
    bool less_than_seconds(int n) const;
    bool greater_than_seconds(int n) const;
    bool equals_seconds(int n) const;

    HVDuration operator+(const HVDuration& other) const;
    HVDuration operator-(const HVDuration& other) const;
    HVDuration operator*(double f) const;
    double ratio(const HVDuration& other) const;
    double to_days() const;
    double to_seconds() const;
    // Days x 86400 + seconds, microseconds dropped.
    long long whole_seconds() const;
    void split(int* days, int* hours, int* minutes, int* seconds, int* micro) const;

    static std::ostream& write_compact(std::ostream& out, const HVDuration& duration);
    static std::istream& read_compact(std::istream& in, HVDuration& duration);
    std::string to_clock_text(bool withSeconds) const;
    std::string to_day_text(bool withSeconds) const;
    bool parse_user_text(const std::string& text, int defaultSeconds);
    static HVDuration from_user_text(const std::string& text);

    static const HVDuration s_zero;

private:
    int m_days;
    int m_seconds;
    int m_micro;
};

std::ostream& operator<<(std::ostream& out, const HVDuration& duration);
std::istream& operator>>(std::istream& in, HVDuration& duration);

// The simpler splitter of typed durations: runs of digits and '.', runs of
// letters (upper-cased), and each of ":+/-(|)#" alone; other characters
// separate. A run is cut into tokens of at most 511 characters.
std::vector<std::string> split_number_tokens(const std::string& text);

#endif
