#ifndef HVCOMPLETERQT_H
#define HVCOMPLETERQT_H

#include <QCompleter>

#include <iosfwd>
#include <string>
#include <vector>

// The program's completer: choices kept as 8-bit strings, matched anywhere in
// a choice, ignoring letter case. A copy holds only the list and the flag (no
// model), for the program's own completion box.
class HVCompleterQt : public QCompleter {
    Q_OBJECT
public:
    explicit HVCompleterQt(QObject* parent);
    HVCompleterQt(const HVCompleterQt& other);
    HVCompleterQt& operator=(const HVCompleterQt& other);
    ~HVCompleterQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_choices(const std::vector<std::string>& choices);
    const std::vector<std::string>& choices() const { return m_choices; }
    void rebuild_model();
    std::vector<std::string> matching_choices(const std::string& typed) const;
    int choice_count() const;
    bool show_all() const;
    void set_show_all(bool showAll);
    void reset();

private:
    void apply_settings();

    std::vector<std::string> m_choices;
    bool m_showAll;
};

#endif
