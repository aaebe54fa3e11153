#ifndef HVDPERSONLISTQT_H
#define HVDPERSONLISTQT_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVGuideFormQt;
class HVLabelQt;
class HVTreeWidgetQt;
class HVVezaz;
class QFrame;
class QLineEdit;
class QVBoxLayout;

// The list of the vezaz's people with a search field. Opened to browse, a
// click views the person and people can be added, edited and deleted; opened
// to pick, a click (or a new person) goes to the caller and closes the list.
class HVDPersonListQt : public HVDialogQt {
    Q_OBJECT
public:
    HVDPersonListQt(HVVezaz* database, bool selectMode, int personId, const std::string& search,
                    const std::string& instruction, const std::string& prompt, QWidget* parent);
    ~HVDPersonListQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    static int open(HVVezaz* database, const std::string& search, const std::string& instruction,
                    const std::string& prompt, QWidget* parent);
    static int select_person(HVVezaz* database, int personId, const std::string& search, HVSlotQt callback,
                             const std::string& instruction, const std::string& prompt, QWidget* parent);

    HVTreeWidgetQt* person_list() const { return m_personList; }
    HVGuideFormQt* guide_form() const { return m_guideForm; }
    QFrame* select_label_frame() const { return m_selectLabelFrame; }
    HVLabelQt* select_label() const { return m_selectLabel; }
    QLineEdit* search_field() const { return m_searchField; }
    HVButtonBoxQt* button_box() const { return m_buttonBox; }
    int person_id() const { return m_personId; }

    HVDPersonListQt(const HVDPersonListQt&) = delete;
    HVDPersonListQt& operator=(const HVDPersonListQt&) = delete;

signals:
    void person_selected(HVId id);

public slots:
    void close_pressed();
    void add_pressed();
    void on_personList_idSelected();
    void person_added();
    void delete_pressed();
    void confirm_delete(string answer, HVId id);
    void edit_pressed();
    void search_changed(const QString& text);

private:
    void build_form();
    void set_up_buttons();
    // Hands the person to the caller and closes the list.
    int pick(int personId);
    int selected_id() const;
    static int edit_new_person(HVVezaz* database, const std::string& search, const HVSlotQt& callback,
                               const std::string& prompt, QWidget* parent);

    HVVezaz* m_database;
    bool m_selectMode;
    int m_personId;
    std::string m_prompt;
    std::string m_search;

    QVBoxLayout* m_layout;
    HVButtonBoxQt* m_topBox;
    HVGuideFormQt* m_guideForm;
    QFrame* m_selectLabelFrame;
    HVLabelQt* m_selectLabel;
    HVTreeWidgetQt* m_personList;
    HVButtonBoxQt* m_buttonBox;
    QLineEdit* m_searchField;
};

#endif
