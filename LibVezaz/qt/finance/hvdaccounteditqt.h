#ifndef HVDACCOUNTEDITQT_H
#define HVDACCOUNTEDITQT_H

#include "LibVezaz/qt/finance/hvdfinrecordeditqt.h"

#include <string>

class HVDAccount;
class HVLabelQt;
class QGridLayout;
class QLabel;

// The settings of one finance account: its name, its lower limit and its
// warning level. An account can be closed once it is settled (every side
// locked, nothing left in it) and re-opened at any time, and deleted while no
// transaction uses it.
class HVDAccountEditQt : public HVDFinRecordEditQt {
    Q_OBJECT

public:
    static const Kind s_kind;

    HVDAccountEditQt(HVVezaz* vezaz, HVDAccount* account, bool creating, QWidget* parent);
    ~HVDAccountEditQt() override;

    // creating: the account was made just before, so that Cancel removes it.
    static int edit_account(HVVezaz* vezaz, int accountId, bool creating, HVSlotQt callback, QWidget* parent);
    static int create_account(HVVezaz* vezaz, HVSlotQt callback, QWidget* parent);

    HVDAccountEditQt(const HVDAccountEditQt&) = delete;
    HVDAccountEditQt& operator=(const HVDAccountEditQt&) = delete;

protected:
    const std::string& record_name() const override;
    bool record_closed() const override;
    void set_record_closed(bool closed) override;
    bool record_unused() const override;
    bool record_closable() const override;
    int show_fields() override;
    void write_fields() override;

private:
    void setup_ui();

    HVDAccount* m_account;
    std::string m_shownLimit;
    std::string m_shownWarning;

    QGridLayout* gridLayout;
    HVLabelQt* nameLabel;
    HVLineEditQt* nameField;
    QLabel* limitLabel;
    HVLineEditQt* limitField;
    QLabel* warningLabel;
    HVLineEditQt* warningField;
};

#endif
