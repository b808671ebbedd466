#pragma once

#include "operations/AdminLogin.h"

#include <QString>
#include <QStringList>

namespace pager {

// Name of the program's settings file.
inline constexpr char kSettingsFileName[] = "pager-programmer.conf";

// The system's configuration folder, where the Debian package puts the settings.
inline constexpr char kSystemConfigFolder[] = "/etc";

// The settings files the program looks at, in order; the first that exists
// is the one that counts. The installed settings, which an administrator
// looks after, come first; the user's own file counts only where there is
// none (a program the user built or installed for themselves), so that no
// user can set the administrator's access code for the others:
//   <system config folder>/pager-programmer/pager-programmer.conf      (the package: /etc)
//   <program folder>/../etc/pager-programmer/pager-programmer.conf     (cmake --install to a prefix)
//   <program folder>/../share/pager-programmer/pager-programmer.conf   (an older install)
//   <program folder>/pager-programmer.conf                             (a build tree, a portable copy)
//   <user's config folder>/pager-programmer/pager-programmer.conf      (the user's own)
QStringList settingsFileCandidates(const QString& programFolder,
                                   const QString& systemConfigFolder = QLatin1String(kSystemConfigFolder));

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
