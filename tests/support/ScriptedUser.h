#pragma once

#include "core/UserPrompts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pager::testing {

// A user who answers message boxes from a script and records every text shown.
// Questions take the next scripted answer; with none left they answer OK/Yes.
// A test that must act while a message is up (the moment a real user would
// read it) sets a hook that runs after each text is recorded.
class ScriptedUser : public UserPrompts {
public:
    struct Shown {
        enum Kind { Warning, Information, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel, WarningYesNo } kind;
        std::string text;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void answerNext(bool answer) { m_answers.push_back(answer); }
    // The next Yes/No/Cancel question's answer (else Yes).
    void answerNext(Answer answer) { m_choices.push_back(answer); }
    void onShown(std::function<void(const Shown&)> hook) { m_hook = std::move(hook); }

    void warning(const std::string& text) override { record({Shown::Warning, text}); }
    void warningWithDetails(const std::string& text, const std::string& details) override
    {
        m_details.push_back(details);
        warning(text);
    }
    void information(const std::string& text) override { record({Shown::Information, text}); }
    void informationWithDetails(const std::string& text, const std::string& details) override
    {
        m_details.push_back(details);
        record({Shown::Information, text});
    }
    // The details parts shown, in order.
    const std::vector<std::string>& details() const { return m_details; }
    bool okCancel(const std::string& text) override { return ask(Shown::OkCancel, text); }
    bool yesNo(const std::string& text) override { return ask(Shown::YesNo, text); }
    bool yesNoDefaultNo(const std::string& text) override { return ask(Shown::YesNoDefaultNo, text); }
    bool warningYesNo(const std::string& text) override { return ask(Shown::WarningYesNo, text); }
    Answer yesNoCancel(const std::string& text) override
    {
        record({Shown::YesNoCancel, text});
        if (m_choices.empty())
            return Answer::Yes;
        const Answer answer = m_choices.front();
        m_choices.pop_front();
        return answer;
    }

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
    void record(Shown shown)
    {
        m_shown.push_back(shown);
        if (m_hook)
            m_hook(shown);
    }

    bool ask(Shown::Kind kind, const std::string& text)
    {
        record({kind, text});
        if (m_answers.empty())
            return true;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::vector<Shown> m_shown;
    std::vector<std::string> m_details;
    std::deque<bool> m_answers;
    std::deque<Answer> m_choices;
    std::function<void(const Shown&)> m_hook;
};

} // namespace pager::testing
