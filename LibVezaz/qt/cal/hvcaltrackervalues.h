#ifndef HVCALTRACKERVALUES_H
#define HVCALTRACKERVALUES_H

// The catalogue values a fitness tracker records, which the daily-values and
// tracker pages offer: Energy (Active), Energy (Measured), VO2 Max, Blood O2,
// Sleep, Rest HR, Steps, Floors and Active Time.
namespace hvcaltracker {

constexpr int kActiveEnergy = 151;
constexpr int kMeasuredEnergy = 152;
constexpr int kVO2Max = 105;
constexpr int kBloodOxygen = 107;
constexpr int kSleep = 160;
constexpr int kRestHR = 170;
constexpr int kSteps = 180;
constexpr int kFloors = 190;
constexpr int kActiveTime = 200;

constexpr int kValueIds[] = {kActiveEnergy, kMeasuredEnergy, kVO2Max, kBloodOxygen, kSleep,
                             kRestHR,       kSteps,          kFloors, kActiveTime};

inline bool is_tracker_value(int valueId) {
    for (int id : kValueIds)
        if (id == valueId) return true;
    return false;
}

}  // namespace hvcaltracker

#endif
