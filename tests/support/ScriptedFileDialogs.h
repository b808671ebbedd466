#pragma once

#include "operations/FileDialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pager::testing {

// File dialogs that answer from a script: each shown dialog takes the next
// answer, a path or Cancel (nothing); with none left it is cancelled. Every
// dialog shown is recorded as "open in <folder>" or "save in <folder>", also
// in a shared log when one is given.
class ScriptedFileDialogs : public FileDialogs {
public:
    explicit ScriptedFileDialogs(std::vector<std::string>* log = nullptr) : m_log(log) {}

    void choose(const std::string& path) { m_answers.emplace_back(path); }
    void cancel() { m_answers.emplace_back(std::nullopt); }

    std::optional<std::string> chooseFileToOpen(const std::string& folder) override
    {
        return answer("open in " + folder);
    }
    std::optional<std::string> chooseFileToSave(const std::string& folder) override
    {
        return answer("save in " + folder);
    }

    const std::vector<std::string>& shown() const { return m_shown; }

private:
    std::optional<std::string> answer(const std::string& what)
    {
        m_shown.push_back(what);
        if (m_log)
            m_log->push_back(what);
        if (m_answers.empty())
            return std::nullopt;
        auto next = m_answers.front();
        m_answers.pop_front();
        return next;
    }

    std::vector<std::string>* m_log;
    std::deque<std::optional<std::string>> m_answers;
    std::vector<std::string> m_shown;
};

} // namespace pager::testing
