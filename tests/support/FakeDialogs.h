#pragma once

#include "storage/Dialogs.h"
#include <functional>
#include <mutex>
#include <vector>

// Stands in for the message boxes while it lives: records every box with its
// exact texts, and answers each question either at once (answerAll) or later,
// when the test calls answer().
class FakeDialogs : public brlg::Dialogs
{
public:
    struct Box
    {
        juce::String title, text, yes, no;
        bool question = false;
        std::function<void (bool)> onAnswer;
    };

    FakeDialogs() { brlg::Dialogs::setInstance (this); }
    ~FakeDialogs() override { brlg::Dialogs::setInstance (nullptr); }

    // when set, every question is answered at once with this
    std::function<bool (const Box&)> answerAll;

    void showWarning (const juce::String& title, const juce::String& text, const juce::String& button) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        boxes.push_back ({ title, text, button, {}, false, {} });
    }

    void askQuestion (const juce::String& title, const juce::String& text, const juce::String& yes,
                      const juce::String& no, std::function<void (bool)> onAnswer) override
    {
        Box box { title, text, yes, no, true, std::move (onAnswer) };
        if (answerAll)
        {
            const bool answer = answerAll (box);
            {
                const std::lock_guard<std::mutex> hold (lock);
                boxes.push_back (box);
            }
            if (box.onAnswer)
                box.onAnswer (answer);
            return;
        }
        const std::lock_guard<std::mutex> hold (lock);
        boxes.push_back (std::move (box));
    }

    struct Menu
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        std::function<void (int)> onResult;
    };

    // when set, every menu is answered at once with the id it returns
    std::function<int (const juce::PopupMenu&)> chooseFromMenu;

    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> onResult) override
    {
        if (chooseFromMenu)
        {
            const int id = chooseFromMenu (menu);
            {
                const std::lock_guard<std::mutex> hold (lock);
                menus.push_back ({ menu, options, {} });
            }
            if (onResult)
                onResult (id);
            return;
        }
        const std::lock_guard<std::mutex> hold (lock);
        menus.push_back ({ menu, options, std::move (onResult) });
    }

    // chooses the item with this id (0: dismisses) in the menu at index i
    void chooseInMenu (size_t i, int id)
    {
        std::function<void (int)> callback;
        {
            const std::lock_guard<std::mutex> hold (lock);
            callback = std::exchange (menus.at (i).onResult, nullptr);
        }
        if (callback)
            callback (id);
    }

    std::vector<Menu> menusShown()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return menus;
    }

    // answers the question at index i
    void answer (size_t i, bool ok)
    {
        std::function<void (bool)> callback;
        {
            const std::lock_guard<std::mutex> hold (lock);
            callback = std::exchange (boxes.at (i).onAnswer, nullptr);
        }
        if (callback)
            callback (ok);
    }

    std::vector<Box> snapshot()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return boxes;
    }

    size_t count()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return boxes.size();
    }

    // the boxes so far, forgetting them
    std::vector<Box> taken()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return std::exchange (boxes, {});
    }

private:
    std::mutex lock;
    std::vector<Box> boxes;
    std::vector<Menu> menus;

    JUCE_DECLARE_NON_COPYABLE (FakeDialogs)
};
