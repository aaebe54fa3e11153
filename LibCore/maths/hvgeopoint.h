#ifndef HVGEOPOINT_H
#define HVGEOPOINT_H

#include <iosfwd>
#include <string>

class HVIdString;

// A position on the earth: latitude and longitude in degrees (north and east
// positive), altitude in metres. A blank point holds no position. Its text
// form follows the user's latitude/longitude notation and altitude unit.
class HVGeoPoint {
public:
    HVGeoPoint();
    HVGeoPoint(const HVGeoPoint& other);
    // Reads "latitude, longitude[, altitude]" in any of the six notations;
    // fewer than two parts leave the point blank.
    explicit HVGeoPoint(const std::string& text);
    HVGeoPoint& operator=(const HVGeoPoint& other);
    virtual ~HVGeoPoint();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_latitude(double degrees);
    void set_longitude(double degrees);
    void set_altitude(double metres);
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    double altitude() const { return m_altitude; }
    bool is_blank() const { return m_blank; }

    std::string to_text() const;
    static std::string format_coordinate(double degrees, bool latitude);
    static double parse_coordinate(const std::string& text);

private:
    double m_latitude;
    double m_longitude;
    double m_altitude;
    bool m_blank;
};

// The six notations as choices, ids 0 to 5.
HVIdString geo_format_choices();

// The value written with the printf pattern, trailing zeros of its fraction
// removed when the text holds the user's decimal point.
std::string format_trimmed_number(double value, const std::string& pattern);

#endif
