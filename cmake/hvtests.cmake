# Extra CTest entries: suites whose results depend on the system's time zone,
# run again under fixed zone rules: POSIX rules first, then zones of tzdata.
hv_zone_test(zone_tests_utc zone_tests "ZoneUtc.*" "UTC0")
hv_zone_test(zone_tests_sydney zone_tests "ZoneSydney.*" "AEST-10AEDT,M10.1.0,M4.1.0/3")
hv_zone_test(zone_tests_newyork zone_tests "ZoneNewYork.*" "EST5EDT,M3.2.0,M11.1.0")
hv_zone_test(zone_tests_midnightend zone_tests "ZoneMidnightEnd.*" "BRT3BRST,M10.3.0/0,M2.3.0/0")
# The same under zones of tzdata (the test command installs it): daylight time below the
# standard offset, a half-hour shift, standard offsets that changed, changes at midnight.
hv_zone_test(zone_tests_dublin zone_tests "ZoneDublin.*" "Europe/Dublin")
hv_zone_test(zone_tests_casablanca zone_tests "ZoneCasablanca.*" "Africa/Casablanca")
hv_zone_test(zone_tests_lordhowe zone_tests "ZoneLordHowe.*" "Australia/Lord_Howe")
hv_zone_test(zone_tests_moscow zone_tests "ZoneMoscow.*" "Europe/Moscow")
hv_zone_test(zone_tests_kathmandu zone_tests "ZoneKathmandu.*" "Asia/Kathmandu")
hv_zone_test(zone_tests_havana zone_tests "ZoneHavana.*" "America/Havana")
hv_zone_test(zone_tests_berlin zone_tests "ZoneBerlin.*" "Europe/Berlin")
# Standard offsets that changed by a day across the date line, or for a while.
hv_zone_test(zone_tests_apia zone_tests "ZoneApia.*" "Pacific/Apia")
hv_zone_test(zone_tests_fakaofo zone_tests "ZoneFakaofo.*" "Pacific/Fakaofo")
hv_zone_test(zone_tests_kanton zone_tests "ZoneKanton.*" "Pacific/Kanton")
hv_zone_test(zone_tests_enderbury zone_tests "ZoneEnderbury.*" "Pacific/Enderbury")
hv_zone_test(zone_tests_kiritimati zone_tests "ZoneKiritimati.*" "Pacific/Kiritimati")
hv_zone_test(zone_tests_anadyr zone_tests "ZoneAnadyr.*" "Asia/Anadyr")
hv_zone_test(zone_tests_kamchatka zone_tests "ZoneKamchatka.*" "Asia/Kamchatka")
hv_zone_test(web_tests_newyork web_tests "StoredTimeNewYork.*" "EST5EDT,M3.2.0,M11.1.0")
hv_zone_test(qtapp_tests_dublin qtapp_tests "ConvertDublin.*" "Europe/Dublin")
hv_zone_test(calview_tests_newyork calview_tests "CalviewNewYork.*" "EST5EDT,M3.2.0,M11.1.0")
hv_zone_test(calview_tests_midnightend calview_tests "CalviewMidnightEnd.*" "BRT3BRST,M10.3.0/0,M2.3.0/0")
hv_zone_test(caldue_tests_sydney caldue_tests "CalDueSydney.*" "AEST-10AEDT,M10.1.0,M4.1.0/3")
hv_zone_test(caldue_tests_newyork caldue_tests "CalDueNewYork.*" "EST5EDT,M3.2.0,M11.1.0")

# The desktop-message suite once more without any session bus.
if(TARGET notifybus_tests)
    add_test(NAME notifybus_nobus_tests COMMAND notifybus_tests)
    set_tests_properties(notifybus_nobus_tests PROPERTIES ENVIRONMENT "TZ=UTC0"
        ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=unset:" TIMEOUT ${HV_TEST_TIMEOUT})
endif()

# The calorie totals over weeks in which the clocks change.
hv_zone_test(caltotals_tests_newyork caltotals_tests "CalTotalsNewYork.*" "EST5EDT,M3.2.0,M11.1.0")
hv_zone_test(caltotals_tests_sydney caltotals_tests "CalTotalsSydney.*" "AEST-10AEDT,M10.1.0,M4.1.0/3")
hv_zone_test(caltotals_tests_dublin caltotals_tests "CalTotalsDublin.*" "Europe/Dublin")

# The calorie day page on the days the clocks change.
hv_zone_test(calpage_tests_newyork calpage_tests "CalPageNewYork.*" "EST5EDT,M3.2.0,M11.1.0")
hv_zone_test(calpage_tests_sydney calpage_tests "CalPageSydney.*" "AEST-10AEDT,M10.1.0,M4.1.0/3")

# The measured series by the wall clock west of GMT.
hv_zone_test(calseries_tests_newyork calseries_tests "CalSeriesNewYork.*" "EST5EDT,M3.2.0,M11.1.0")

# The finance main window on its own, opened as a finance program opens it; the
# check starts it on its generated file and ends once the window is up.
add_executable(finance_window ${CMAKE_SOURCE_DIR}/LibVezaz/qt/finance/tests/finance_window.cpp
    ${CMAKE_SOURCE_DIR}/LibGui/qt/tests/qtleaksuppressions.cpp)
target_link_libraries(finance_window PRIVATE gui Qt5::Widgets)
target_compile_options(finance_window PRIVATE ${HV_WARNINGS})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/finance_window_home)
add_test(NAME finance_window_start COMMAND finance_window)
set_tests_properties(finance_window_start PROPERTIES TIMEOUT ${HV_TEST_TIMEOUT}
    ENVIRONMENT "TZ=UTC0;QT_QPA_PLATFORM=offscreen;HV_QUIT_WHEN_SHOWN=1;HOME=${CMAKE_BINARY_DIR}/finance_window_home")
