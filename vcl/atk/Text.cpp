// An edit box's text, caret and selection, and text put in by an assistive
// technology. ATK counts characters; the library's boxes count bytes.
#include "vcl/atk/Node.h"

#include "text/Utf8.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace {

TEdit* EditOf(const void* object) {
    TControl* control = ControlOf(object);
    return control ? control->AccessibleEdit() : nullptr;
}

std::string TextOf(const void* object) {
    TEdit* edit = EditOf(object);
    return edit ? edit->Text() : std::string();
}

gint Characters(const std::string& text) {
    return static_cast<gint>(Utf8CharacterCount(text));
}

// The byte offset of character offset, -1 counting as the end.
int Bytes(const std::string& text, gint offset) {
    if (offset < 0) {
        return static_cast<int>(text.size());
    }
    return static_cast<int>(Utf8ByteOffset(text, static_cast<std::size_t>(offset)));
}

gchar* Copy(const std::string& text, int startByte, int endByte) {
    if (endByte < startByte) {
        std::swap(startByte, endByte);
    }
    return Atk().g_strndup(text.data() + startByte, static_cast<gsize>(endByte - startByte));
}

gchar* GetText(AtkText* object, gint start, gint end) {
    std::string text = TextOf(object);
    return Copy(text, Bytes(text, std::max(start, 0)), Bytes(text, end));
}

gint CharacterCount(AtkText* object) {
    return Characters(TextOf(object));
}

gunichar CharacterAt(AtkText* object, gint offset) {
    std::string text = TextOf(object);
    int at = Bytes(text, offset);
    if (offset < 0 || at >= static_cast<int>(text.size())) {
        return 0;
    }
    return Utf8CodePoint(text, static_cast<std::size_t>(at));
}

gint CaretOffset(AtkText* object) {
    TEdit* edit = EditOf(object);
    if (!edit) {
        return 0;
    }
    int anchor = 0;
    int caret = 0;
    edit->Selection(anchor, caret);
    return static_cast<gint>(Utf8CharacterIndex(edit->Text(), static_cast<std::size_t>(caret)));
}

gboolean SetCaretOffset(AtkText* object, gint offset) {
    TEdit* edit = EditOf(object);
    if (!edit) {
        return FALSE;
    }
    int at = Bytes(edit->Text(), offset);
    edit->SetSelection(at, at);
    return TRUE;
}

// A single-line box is one line, one sentence, one paragraph: every unit
// but a character is the whole text.
gchar* StringAt(AtkText* object, gint offset, AtkTextGranularity granularity, gint* start,
                gint* end) {
    std::string text = TextOf(object);
    gint count = Characters(text);
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        *start = std::clamp(offset, 0, count);
        *end = std::min(*start + 1, count);
    } else {
        *start = 0;
        *end = count;
    }
    return Copy(text, Bytes(text, *start), Bytes(text, *end));
}

gchar* TextAt(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return StringAt(object, offset,
                    boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
                                                       : ATK_TEXT_GRANULARITY_LINE,
                    start, end);
}

gint SelectionCount(AtkText* object) {
    TEdit* edit = EditOf(object);
    return edit && edit->SelLength() > 0 ? 1 : 0;
}

gchar* GetSelection(AtkText* object, gint index, gint* start, gint* end) {
    TEdit* edit = EditOf(object);
    *start = *end = 0;
    if (!edit || index != 0 || edit->SelLength() == 0) {
        return nullptr;
    }
    std::string text = edit->Text();
    int from = edit->SelStart();
    int to = from + edit->SelLength();
    *start = static_cast<gint>(Utf8CharacterIndex(text, static_cast<std::size_t>(from)));
    *end = static_cast<gint>(Utf8CharacterIndex(text, static_cast<std::size_t>(to)));
    return Copy(text, from, to);
}

gboolean SetSelection(AtkText* object, gint index, gint start, gint end) {
    TEdit* edit = EditOf(object);
    if (!edit || index != 0) {
        return FALSE;
    }
    std::string text = edit->Text();
    edit->SetSelection(Bytes(text, start), Bytes(text, end));
    return TRUE;
}

gboolean AddSelection(AtkText* object, gint start, gint end) {
    return SetSelection(object, 0, start, end);
}

gboolean RemoveSelection(AtkText* object, gint index) {
    TEdit* edit = EditOf(object);
    if (!edit || index != 0) {
        return FALSE;
    }
    int anchor = 0;
    int caret = 0;
    edit->Selection(anchor, caret);
    edit->SetSelection(caret, caret);
    return TRUE;
}

// The text is one run, with no attributes of its own.
AtkAttributeSet* RunAttributes(AtkText* object, gint, gint* start, gint* end) {
    *start = 0;
    *end = CharacterCount(object);
    return nullptr;
}

void SetTextContents(AtkEditableText* object, const gchar* string) {
    if (TEdit* edit = EditOf(object); edit && string) {
        edit->ReplaceText(0, static_cast<int>(edit->Text().size()), string);
    }
}

void InsertText(AtkEditableText* object, const gchar* string, gint length, gint* position) {
    TEdit* edit = EditOf(object);
    if (!edit || !string || !position) {
        return;
    }
    // length counts bytes: a character it cuts through is left out whole.
    std::string inserted(string);
    if (length >= 0 && static_cast<std::size_t>(length) < inserted.size()) {
        std::size_t whole = 0;
        while (whole + Utf8CharacterLength(inserted, whole) <= static_cast<std::size_t>(length)) {
            whole += Utf8CharacterLength(inserted, whole);
        }
        inserted.resize(whole);
    }
    std::string before = edit->Text();
    int at = Bytes(before, *position);
    edit->ReplaceText(at, at, inserted);
    // Past what the box took in, after its limit and case.
    *position += Characters(edit->Text()) - Characters(before);
}

void DeleteText(AtkEditableText* object, gint start, gint end) {
    if (TEdit* edit = EditOf(object)) {
        std::string text = edit->Text();
        edit->DeleteText(Bytes(text, std::max(start, 0)), Bytes(text, end));
    }
}

} // namespace

void InitText(void* iface, void*) {
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = GetText;
    text->get_character_count = CharacterCount;
    text->get_character_at_offset = CharacterAt;
    text->get_caret_offset = CaretOffset;
    text->set_caret_offset = SetCaretOffset;
    text->get_string_at_offset = StringAt;
    text->get_text_at_offset = TextAt;
    text->get_n_selections = SelectionCount;
    text->get_selection = GetSelection;
    text->set_selection = SetSelection;
    text->add_selection = AddSelection;
    text->remove_selection = RemoveSelection;
    text->get_run_attributes = RunAttributes;
}

void InitEditableText(void* iface, void*) {
    auto* editable = static_cast<AtkEditableTextIface*>(iface);
    editable->set_text_contents = SetTextContents;
    editable->insert_text = InsertText;
    editable->delete_text = DeleteText;
}
