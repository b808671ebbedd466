#pragma once

#include "core/UserPrompts.h"

#include <deque>
#include <string>
#include <vector>

namespace pager::testing {

// A user who answers message boxes from a script and records every text shown.
// Questions take the next scripted answer; with none left they answer OK/Yes.
class ScriptedUser : public UserPrompts {
public:
    struct Shown {
        enum Kind { Warning, Information, OkCancel, YesNo } kind;
        std::string text;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void answerNext(bool answer) { m_answers.push_back(answer); }

    void warning(const std::string& text) override { m_shown.push_back({Shown::Warning, text}); }
    void information(const std::string& text) override { m_shown.push_back({Shown::Information, text}); }
    void informationWithDetails(const std::string& text, const std::string& details) override
    {
        m_shown.push_back({Shown::Information, text});
        m_details.push_back(details);
    }
    // The details parts shown, in order.
    const std::vector<std::string>& details() const { return m_details; }
    bool okCancel(const std::string& text) override { return ask(Shown::OkCancel, text); }
    bool yesNo(const std::string& text) override { return ask(Shown::YesNo, text); }

    const std::vector<Shown>& shown() const { return m_shown; }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const auto& s : m_shown)
            all.push_back(s.text);
        return all;
    }
    void clear() { m_shown.clear(); }

private:
    bool ask(Shown::Kind kind, const std::string& text)
    {
        m_shown.push_back({kind, text});
        if (m_answers.empty())
            return true;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::vector<Shown> m_shown;
    std::vector<std::string> m_details;
    std::deque<bool> m_answers;
};

} // namespace pager::testing
