#include "TextLabel.h"

#include <utility>

RS_REGISTER_COMPONENT(TextLabel, Component)

namespace {
std::function<void(TextLabel&)>& Observer() {
    static std::function<void(TextLabel&)> observer;
    return observer;
}
}  // namespace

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
    if (auto& observer = Observer()) observer(*this);
}

void TextLabel::SetTextObserver(std::function<void(TextLabel&)> observer) { Observer() = std::move(observer); }
