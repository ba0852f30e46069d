#pragma once
// An interface text label. The text is changed through SetText, so that an observer (the
// simulator's trace) hears of every actual change.
#include "platform/core/Component.h"

#include <functional>
#include <string>

// Where the text sits in its rectangle; same order as the renderer's alignments.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel final : public Component {
    RS_COMPONENT(TextLabel)
public:
    Color color = Color::Black();
    float fontSize = 48;  // em size in reference pixels
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool wrap = true;  // break lines to fit the rectangle's width
    static void Reflect(TypeBuilder<TextLabel>& t);

    const std::string& GetText() const { return _text; }
    // Notifies the observer when the text differs from the current one.
    void SetText(std::string text);

    // Called after every actual change of any label's text; an empty function clears it.

private:
    std::string _text;
};
