/*
 * Puts itself in front of another prompt backend for as long as it lives. The constructor installs
 * it and keeps the backend that was set before, and the destructor installs that one again, so
 * nested instances must go in reverse order. A message box first spends the stored action; the
 * other prompts pass straight to the inner backend. That backend is held by reference and must
 * outlive this object.
 */
#pragma once

#include "platform/PromptBackend.h"
#include "platform/Prompts.h"

#include <functional>
#include <utility>

// Runs `action` when the first message box is shown (as if done while the
// box waits for the user), then lets `inner` answer every prompt.
class BeforeFirstBox : public PromptBackend {
public:
    BeforeFirstBox(PromptBackend& inner, std::function<void()> action) : m_inner(inner), m_action(std::move(action))
    {
        m_replaced = Prompts::setBackend(this);
    }
    ~BeforeFirstBox() override { Prompts::setBackend(m_replaced); }

    int msgBox(const QString& text, int style, const QString& title) override
    {
        // The member is emptied before the action runs, so a box opened by the action itself goes
        // straight to the inner backend instead of starting the action again.
        if (m_action)
            std::exchange(m_action, nullptr)();
        return m_inner.msgBox(text, style, title);
    }
    FileDialogResult openFile(const FileDialogRequest& request) override { return m_inner.openFile(request); }
    FileDialogResult saveFile(const FileDialogRequest& request) override { return m_inner.saveFile(request); }
    std::optional<FontChoice> chooseFont(const std::optional<FontChoice>& preset, const QString& title) override
    {
        return m_inner.chooseFont(preset, title);
    }
    bool openWithDesktop(const QString& pathOrUrl) override { return m_inner.openWithDesktop(pathOrUrl); }
    bool startProgram(const QString& program, const QStringList& args) override
    {
        return m_inner.startProgram(program, args);
    }
    void endProgramNow(int exitCode) override { m_inner.endProgramNow(exitCode); }

private:
    PromptBackend& m_inner;
    std::function<void()> m_action;
    PromptBackend* m_replaced = nullptr;
};
