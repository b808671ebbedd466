#pragma once

#include "operations/AdminLogin.h"

#include <QString>
#include <QStringList>

namespace pager {

// Name of the program's settings file.
inline constexpr char kSettingsFileName[] = "pager-programmer.conf";

// The settings files the program looks at, in order; the first that exists
// is the one that counts:
//   <user's config folder>/pager-programmer/pager-programmer.conf (the user's own)
//   <program folder>/pager-programmer.conf                       (a build tree, a portable copy)
//   <program folder>/../share/pager-programmer/pager-programmer.conf (an installed program)
QStringList settingsFileCandidates(const QString& programFolder);

// The first of `candidates` that exists as a file; empty when none does.
QString findSettingsFile(const QStringList& candidates);

// The access code as the settings hold it. The files are looked at anew for
// every code, so a changed setting counts at the next try. With no file, or
// no usable record in it, every code is refused.
class SettingsAccessCode final : public AccessCodeCheck {
public:
    explicit SettingsAccessCode(QStringList candidates) : m_candidates(std::move(candidates)) {}

    bool matches(const std::string& code) const override;

private:
    QStringList m_candidates;
};

} // namespace pager
