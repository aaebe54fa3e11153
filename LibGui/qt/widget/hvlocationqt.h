#ifndef HVLOCATIONQT_H
#define HVLOCATIONQT_H

#include "LibCore/maths/hvgeopoint.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVLineEditQt;
class QGridLayout;

// Edits a geographic point as latitude, longitude and altitude (metres);
// reports the chosen point as text, or the starting point after Cancel.
class HVLocationQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVLocationQt(QWidget* parent);
    ~HVLocationQt() override;

    // The callback gets location_selected(QString).
    static int open(HVSlotQt callback, const HVGeoPoint& point, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    void set_point(const HVGeoPoint& point);
    const HVGeoPoint& location() const { return m_location; }
    const HVGeoPoint& origin() const { return m_origin; }

    HVLocationQt(const HVLocationQt&) = delete;
    HVLocationQt& operator=(const HVLocationQt&) = delete;

signals:
    void location_selected(const QString& text);

public slots:
    void ok_pressed();
    void cancel_pressed();

private:
    void form();
    HVLineEditQt* add_row(const char* labelName, const char* labelText, const char* fieldName, int row);

    HVGeoPoint m_location;
    HVGeoPoint m_origin;
    // The fields hold the point: a redraw keeps what the user typed in them.
    bool m_shown;
    HVButtonBoxQt* m_mButtonBox;
    HVLineEditQt* m_latField;
    HVLineEditQt* m_lonField;
    HVLineEditQt* m_altField;
    HVButtonBoxQt* m_buttonBox;
    QGridLayout* m_gridLayout;
};

#endif
