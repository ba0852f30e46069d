/*
 * Registers the label, exposes its fields by name and changes the text through a setter that does
 * nothing for equal text.
 */
#include "TextLabel.h"

#include "Canvas.h"

#include "platform/core/TraceHooks.h"

#include <utility>

RS_REGISTER_COMPONENT(TextLabel, Component)

void TextLabel::Reflect(TypeBuilder<TextLabel>& t) {
    t.Field("text", &TextLabel::_text)
        .Field("color", &TextLabel::color)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("alignment", &TextLabel::alignment)
        .Field("bold", &TextLabel::bold)
        .Field("wrap", &TextLabel::wrap);
}

void TextLabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Canvas::MarkLayoutChanged();
    // Passes the member because the parameter was moved from above.
    TraceHooks::Text(*GetGameObject(), _text);
}
