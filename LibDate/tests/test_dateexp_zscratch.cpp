/*
 * Runs date expressions and progress values with extreme input and prints the results for a person
 * to read. The cases hold no expectations, so a wrong value does not fail them. Each case feeds
 * texts through parsing and evaluation against a fixed base date, so that printed dates can be
 * compared between runs.
 */
#include "LibDate/date/hvdateexp.h"
#include "LibDate/date/hvdateexpparser.h"
#include "LibDate/date/hvprogress.h"
#include "LibDate/tests/test_dateexp_support.h"
#include <gtest/gtest.h>
#include <sstream>
#include <iostream>
#include <chrono>
using T = HVDateExpTerm;
namespace {
class Scratch : public datetest::DateTest {};
std::string rep(const std::string& s, int n) { std::string r; for (int i = 0; i < n; ++i) r += s; return r; }
TEST_F(Scratch, Probe) {
    // Fractions with fewer than, more than and close to six digits show how the parser scales and
    // cuts or rounds to microseconds.
    for (const char* t : {"9:30:15.57", "9:30:15.29", "9:30:15.7", "9:30:15.123456789", "9:30:15.9999999"}) {
        HVDateExp e = parse_date_expression(t);
        std::cout << t << " -> micro " << e.term(3).m_value << "\n";
    }
    HVDate base = datetest::at(2024, 3, 5);
    // The repeats push the sums past a 32-bit int: 2500 times 1000000 is 2500000000, above
    // 2147483647.
    for (std::string t : {rep("+1000000 year ", 2500), rep("+-1000000 year ", 2500), rep("+1000000 month ", 2500),
                          rep("+1000000 day ", 2500), rep("+-1000000 day ", 2500), rep("+1000000 hour ", 3000),
                          std::string("1000000/1000000/1000000"), std::string("year 5 1000000 +1000000 week"),
                          rep("+1000000 week ", 2500), std::string("week 1000000"), std::string("week -1000000"),
                          rep("+1000000 year ", 2500) + " next mon 1000000th fri", std::string("-1000000th mon"),
                          rep("+1000000 us ", 3000), std::string("1000000:1000000:1000000.5"),
                          rep("+1000000 year ", 2500) + "workday", rep("+-1000000 year ", 2500) + "+1 month 6th fri",
                          std::string("UTC+1000000:1000000"), std::string("1000000st mon")}) {
        // The time covers evaluation alone; the second parse below only serves to_text.
        auto t0=std::chrono::steady_clock::now(); HVDate r = evaluate_date_expression(t, nullptr, &base); std::cout << std::chrono::duration<double>(std::chrono::steady_clock::now()-t0).count() << "s ";
        HVDateExp e = parse_date_expression(t);
        // The repeated texts run to about 35000 characters, hence the cuts.
        std::cout << t.substr(0, 40) << " => " << r << " text " << e.to_text().substr(0, 60) << "\n";
    }
    for (double p : {1e300, -1e300, 1e20}) {
        HVProgress pr; pr.set_completion(p); std::ostringstream o; o << pr; std::cout << o.str().size() << " " << o.str() << "\n";
    }
    // 400 nines exceed the largest double, about 1.8e308.
    HVProgress pr; std::istringstream in("0000000000000000@" + std::string(400, '9') + "@"); in >> pr;
    std::ostringstream o; o << pr; std::cout << o.str() << "\n";
}
TEST_F(Scratch, Timing) {
    // Both texts have 2500 terms, so a difference in time comes from the size of the amounts.
    for (std::string t : {rep("+1 day ", 2500), rep("+1000000 year ", 2500)}) {
        auto t0 = std::chrono::steady_clock::now();
        HVDateExp e = parse_date_expression(t);
        auto t1 = std::chrono::steady_clock::now();
        HVDate r; e.evaluate(r, datetest::at(2024,3,5), nullptr);
        auto t2 = std::chrono::steady_clock::now();
        std::cout << std::chrono::duration<double>(t1-t0).count() << " parse, " << std::chrono::duration<double>(t2-t1).count() << " eval\n";
    }
}
TEST_F(Scratch, Zones) {
    HVDate base = datetest::at(2024, 6, 5, 8);
    for (const char* t : {"LOCAL DST 9:00", "DEFAULTZONE DST 9:00", "DEFAULTZONE 9:00", "LOCAL 9:00", "UTC+10 DST 9:00", "DEFAULTZONE NODST 9:00", "LOCAL NODST"}) {
        HVDate r = evaluate_date_expression(t, nullptr, &base);
        std::cout << t << " => " << r << " zone " << r.zone() << " valid " << r.is_valid() << "\n";
    }
}
}
