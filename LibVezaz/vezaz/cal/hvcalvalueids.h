/*
 * Gives names to the value ids that targets carry, so that code can tell a speed or a distance
 * from an ordinary amount; the numbers have gaps and must be matched exactly.
 */
#ifndef HVCALVALUEIDS_H
#define HVCALVALUEIDS_H

// The catalogue ids of the values the calorie arithmetic treats by name.
enum HVCalValueId {
    // 0 is a real id, so a missing value has to be told by a negative number.
    HVCalValue_Energy = 0,
    HVCalValue_TotalFat = 1,
    HVCalValue_SaturatedFat = 2,
    HVCalValue_TransFat = 3,
    HVCalValue_Cholesterol = 4,
    HVCalValue_Carbohydrate = 5,
    HVCalValue_Sugar = 6,
    HVCalValue_Alcohol = 12,
    HVCalValue_Caffeine = 13,
    HVCalValue_Weight = 100,
    HVCalValue_Height = 101,
    HVCalValue_BodyFat = 102,
    HVCalValue_PressureSys = 103,
    HVCalValue_PressureDia = 104,
    HVCalValue_Vo2Max = 105,
    HVCalValue_BloodO2 = 107,
    HVCalValue_Waist = 108,
    HVCalValue_Distance = 110,
    HVCalValue_Speed = 120,
    HVCalValue_Time = 130,
    HVCalValue_Count = 140,
    HVCalValue_FoodEnergy = 145,
    HVCalValue_ExerciseEnergy = 150,
    HVCalValue_ActiveEnergy = 151,
    // The default target that hvcalupgrade.cpp adds for this id is called Total Energy.
    HVCalValue_MeasuredEnergy = 152,
    HVCalValue_Sleep = 160,
    HVCalValue_RestHeartRate = 170,
    HVCalValue_Steps = 180,
    HVCalValue_Floors = 190,
    HVCalValue_ActiveTime = 200
};

#endif
