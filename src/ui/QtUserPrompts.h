#pragma once

#include "core/UserPrompts.h"

#include <QPointer>
#include <QWidget>
#include <QString>

class QWidget;

namespace pager {

// Message boxes on screen: the real user of the program.
class QtUserPrompts final : public UserPrompts {
public:
    explicit QtUserPrompts(QString title) : m_title(std::move(title)) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    void warning(const std::string& text) override;
    void information(const std::string& text) override;
    void informationWithDetails(const std::string& text, const std::string& details) override;
    void warningWithDetails(const std::string& text, const std::string& details) override;
    bool okCancel(const std::string& text) override;
    bool yesNo(const std::string& text) override;
    bool yesNoDefaultNo(const std::string& text) override;
    bool warningYesNo(const std::string& text) override;
    Answer yesNoCancel(const std::string& text) override;

private:
    QString m_title;
    QPointer<QWidget> m_parent;
};

} // namespace pager
