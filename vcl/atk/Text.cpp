// An edit box's text, caret and selection, and text put in by an assistive
// technology. ATK counts characters; the library's boxes count bytes.
#include "vcl/atk/Node.h"

#include "text/Utf8.h"
#include "vcl/Accessibility.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <vector>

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

// The caret and the selection move only where a click could move them.
TEdit* EditTakingRequests(const void* object) {
    TEdit* edit = EditOf(object);
    return edit && Accessibility::TakesRequest(*edit) ? edit : nullptr;
}

gboolean SetCaretOffset(AtkText* object, gint offset) {
    TEdit* edit = EditTakingRequests(object);
    if (!edit) {
        return FALSE;
    }
    int at = Bytes(edit->Text(), offset);
    edit->SetSelection(at, at);
    return TRUE;
}

// The characters' code points, for finding where units begin and end.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text, at)) {
        points.push_back(Utf8CodePoint(text, at));
    }
    return points;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// Words are runs of letters and digits (any character but spaces and ASCII
// punctuation); a sentence ends after '.', '!' or '?' and the spaces that
// follow; a single-line box is one line and one paragraph.
bool IsWordCharacter(char32_t c) {
    return !IsSpace(c) && !(c < 0x80 && std::ispunct(static_cast<int>(c))) && c >= ' ';
}

bool EndsSentence(char32_t c) {
    return c == '.' || c == '!' || c == '?';
}

enum class TUnit { Character, WordStart, WordEnd, SentenceStart, SentenceEnd, Line };

// Where units of the kind begin, in characters: 0, every boundary in the
// text, and its end.
std::vector<gint> Boundaries(const std::vector<char32_t>& c, TUnit unit) {
    const gint n = static_cast<gint>(c.size());
    std::vector<gint> at{0};
    auto word = [&](gint i) { return i >= 0 && i < n && IsWordCharacter(c[static_cast<std::size_t>(i)]); };
    auto space = [&](gint i) { return i >= 0 && i < n && IsSpace(c[static_cast<std::size_t>(i)]); };
    auto ends = [&](gint i) { return i >= 0 && i < n && EndsSentence(c[static_cast<std::size_t>(i)]); };
    for (gint i = 1; i < n; ++i) {
        bool boundary = false;
        switch (unit) {
        case TUnit::Character:
            boundary = true;
            break;
        case TUnit::WordStart:
            boundary = word(i) && !word(i - 1);
            break;
        case TUnit::WordEnd:
            boundary = word(i - 1) && !word(i);
            break;
        case TUnit::SentenceStart: {
            // The first character after a terminator and its spaces.
            gint j = i - 1;
            while (space(j)) {
                --j;
            }
            boundary = !space(i) && j < i - 1 && ends(j);
            break;
        }
        case TUnit::SentenceEnd:
            boundary = ends(i - 1) && !ends(i);
            break;
        case TUnit::Line:
            break;
        }
        if (boundary) {
            at.push_back(i);
        }
    }
    if (n > 0) {
        at.push_back(n);
    }
    return at;
}

TUnit UnitOf(AtkTextBoundary boundary) {
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        return TUnit::Character;
    case ATK_TEXT_BOUNDARY_WORD_START:
        return TUnit::WordStart;
    case ATK_TEXT_BOUNDARY_WORD_END:
        return TUnit::WordEnd;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
        return TUnit::SentenceStart;
    case ATK_TEXT_BOUNDARY_SENTENCE_END:
        return TUnit::SentenceEnd;
    default:
        return TUnit::Line;
    }
}

// The unit at offset (its start at or before it), the one after it (which)
// = 1) or before it (which = -1), as characters start..end.
gchar* UnitText(AtkText* object, gint offset, TUnit unit, int which, gint* start, gint* end) {
    std::string text = TextOf(object);
    std::vector<gint> at = Boundaries(CodePoints(text), unit);
    const gint n = at.back();
    offset = std::clamp(offset, 0, n);
    // The unit holding offset; at the very end, the last one.
    std::size_t k = static_cast<std::size_t>(
        std::upper_bound(at.begin(), at.end(), offset) - at.begin());
    k = k == 0 ? 0 : k - 1;
    if (k + 1 >= at.size() && k > 0) {
        --k;
    }
    long index = static_cast<long>(k) + which;
    if (at.size() < 2 || index < 0 || index + 1 >= static_cast<long>(at.size())) {
        // Nothing before the first unit or after the last.
        *start = *end = which < 0 ? 0 : n;
    } else {
        *start = at[static_cast<std::size_t>(index)];
        *end = at[static_cast<std::size_t>(index) + 1];
    }
    return Copy(text, Bytes(text, *start), Bytes(text, *end));
}

gchar* StringAt(AtkText* object, gint offset, AtkTextGranularity granularity, gint* start,
                gint* end) {
    TUnit unit = TUnit::Line;
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        unit = TUnit::Character;
        break;
    case ATK_TEXT_GRANULARITY_WORD:
        unit = TUnit::WordStart;
        break;
    case ATK_TEXT_GRANULARITY_SENTENCE:
        unit = TUnit::SentenceStart;
        break;
    default:
        break;
    }
    return UnitText(object, offset, unit, 0, start, end);
}

gchar* TextAt(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return UnitText(object, offset, UnitOf(boundary), 0, start, end);
}

gchar* TextAfter(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return UnitText(object, offset, UnitOf(boundary), 1, start, end);
}

gchar* TextBefore(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start,
                  gint* end) {
    return UnitText(object, offset, UnitOf(boundary), -1, start, end);
}

// The point screen coordinates are measured from.
TPoint Base(const TControl& control, AtkCoordType coordinates) {
    if (coordinates == ATK_XY_WINDOW && control.ParentForm()) {
        return control.ParentForm()->ClientOrigin();
    }
    if (coordinates == ATK_XY_PARENT && control.Parent()) {
        return control.Parent()->ClientOrigin();
    }
    return {0, 0};
}

// Where character offset is, on the screen; offsets past the end are the
// end, so nothing takes longer for a larger one.
TRect CharacterOnScreen(const TEdit& edit, const std::string& text, gint offset) {
    return edit.CharacterBounds(Bytes(text, std::clamp(offset, 0, Characters(text))));
}

void CharacterExtents(AtkText* object, gint offset, gint* x, gint* y, gint* width, gint* height,
                      AtkCoordType coordinates) {
    *x = *y = *width = *height = 0;
    TEdit* edit = EditOf(object);
    if (!edit) {
        return;
    }
    TRect box = CharacterOnScreen(*edit, edit->Text(), offset);
    TPoint base = Base(*edit, coordinates);
    *x = box.Left - base.X;
    *y = box.Top - base.Y;
    *width = box.Right - box.Left;
    *height = box.Bottom - box.Top;
}

// One line: from the first character's left edge to the last one's right.
void RangeExtents(AtkText* object, gint start, gint end, AtkCoordType coordinates,
                  AtkTextRectangle* rect) {
    *rect = {};
    TEdit* edit = EditOf(object);
    if (!edit) {
        return;
    }
    std::string text = edit->Text();
    const gint n = Characters(text);
    if (end < 0 || end > n) {
        end = n;
    }
    start = std::clamp(start, 0, end);
    TRect first = CharacterOnScreen(*edit, text, start);
    TRect last = end > start ? CharacterOnScreen(*edit, text, end - 1) : first;
    TPoint base = Base(*edit, coordinates);
    rect->x = first.Left - base.X;
    rect->y = first.Top - base.Y;
    rect->width = std::max(last.Right, first.Right) - first.Left;
    rect->height = first.Bottom - first.Top;
}

// The character whose cell holds the point; -1 outside every one.
gint OffsetAtPoint(AtkText* object, gint x, gint y, AtkCoordType coordinates) {
    TEdit* edit = EditOf(object);
    if (!edit) {
        return -1;
    }
    std::string text = edit->Text();
    TPoint base = Base(*edit, coordinates);
    x += base.X;
    y += base.Y;
    const gint n = Characters(text);
    if (n == 0) {
        return -1;
    }
    TRect first = CharacterOnScreen(*edit, text, 0);
    if (y < first.Top || y >= first.Bottom || x < first.Left) {
        return -1;
    }
    // Cells run left to right: the last one starting at or before x.
    gint low = 0;
    gint high = n - 1;
    while (low < high) {
        gint middle = low + (high - low + 1) / 2;
        if (CharacterOnScreen(*edit, text, middle).Left <= x) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return x < CharacterOnScreen(*edit, text, low).Right ? low : -1;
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
    TEdit* edit = EditTakingRequests(object);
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
    TEdit* edit = EditTakingRequests(object);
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

// The bridge answers every editing request True whatever is done with it:
// one the library refuses (a form under a modal one) does nothing.
void SetTextContents(AtkEditableText* object, const gchar* string) {
    if (TEdit* edit = EditOf(object); edit && string) {
        edit->AccessibleReplace(0, static_cast<int>(edit->Text().size()), string);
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
    if (inserted.empty()) {
        return;
    }
    std::string before = edit->Text();
    int at = Bytes(before, std::max(*position, 0));
    edit->AccessibleReplace(at, at, inserted);
    // Past what the box took in, after its limit and case.
    *position += Characters(edit->Text()) - Characters(before);
}

// start..end in bytes, in order, inside the text.
void Range(const std::string& text, gint start, gint end, int& from, int& to) {
    from = Bytes(text, std::max(start, 0));
    to = Bytes(text, end);
    if (to < from) {
        std::swap(from, to);
    }
}

void DeleteText(AtkEditableText* object, gint start, gint end) {
    if (TEdit* edit = EditOf(object)) {
        int from = 0;
        int to = 0;
        Range(edit->Text(), start, end, from, to);
        if (from < to) {
            edit->AccessibleReplace(from, to, "");
        }
    }
}

void CopyText(AtkEditableText* object, gint start, gint end) {
    if (TEdit* edit = EditOf(object)) {
        int from = 0;
        int to = 0;
        Range(edit->Text(), start, end, from, to);
        edit->AccessibleCopy(from, to);
    }
}

void CutText(AtkEditableText* object, gint start, gint end) {
    if (TEdit* edit = EditOf(object)) {
        int from = 0;
        int to = 0;
        Range(edit->Text(), start, end, from, to);
        if (from < to) {
            edit->AccessibleCut(from, to);
        }
    }
}

void PasteText(AtkEditableText* object, gint position) {
    if (TEdit* edit = EditOf(object)) {
        edit->AccessiblePaste(Bytes(edit->Text(), std::max(position, 0)));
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
    text->get_text_after_offset = TextAfter;
    text->get_text_before_offset = TextBefore;
    text->get_character_extents = CharacterExtents;
    text->get_range_extents = RangeExtents;
    text->get_offset_at_point = OffsetAtPoint;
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
    editable->copy_text = CopyText;
    editable->cut_text = CutText;
    editable->paste_text = PasteText;
}
