#ifndef HVCALNUTRITION_H
#define HVCALNUTRITION_H

// The nutrition calculators: a user profile turned into the healthy body-mass
// band, the energy needed over a stretch of time and the recommended daily
// minimum and maximum of every catalogue value. Physical quantities are in the
// base units of their groups (gram, metre, kilojoule, second); a negative result
// means no recommendation. Age in years; pregnancy 0 none, 1 to 3 the trimester,
// 4 breastfeeding; activity 0 to 4; method 1 to 4, any other computing as 1.

bool is_energy_value(int valueId);
// Such values are averaged over a slot, not summed.
bool is_speed_value(int valueId);

void healthy_bmi_range(double& minimum, double& maximum, double age, bool male);
double energy_need(bool male, double height, double weight, double age, double bodyFat, int activity,
                   int pregnancy, int seconds, int method);
// The weight band is carried to the energy rows' calls of each other; no value
// uses it. The energy band is the daily food energy, negative when missing;
// energyAdjust the daily change a weight plan asks for (negative when losing).
double recommended_minimum(int valueId, double age, bool male, int pregnancy, int activity, double height,
                           double weight, double weightMin, double weightMax, double bodyFat, double energyMin,
                           double energyMax, double energyAdjust, int method);
double recommended_maximum(int valueId, double age, bool male, int pregnancy, int activity, double height,
                           double weight, double weightMin, double weightMax, double bodyFat, double energyMin,
                           double energyMax, double energyAdjust, int method);

// 500 kilocalories in kilojoules: the floor and the width of the energy bands.
double cal_energy_margin();

#endif
