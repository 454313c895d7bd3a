// What a reader hears beyond names: the "?" button's description, and the
// events of a check box toggled and of a caption changed, each told once:
// by the system where its own control tells it (Microsoft's "Event
// Constants"), otherwise by the program.
#include "tests/msaa/Reader.h"

#include <psapi.h>

#include <algorithm>

namespace {

constexpr const wchar_t* kHelpDescription =
    L"Opens About, and from there Options and the key tables";

std::size_t Count(DWORD event, HWND window, LONG object = OBJID_CLIENT) {
    return static_cast<std::size_t>(
        std::count_if(Heard().begin(), Heard().end(), [&](const TWinEvent& heard) {
            return heard.Event == event && heard.Window == window && heard.Object == object &&
                   heard.Child == CHILDID_SELF;
        }));
}

// The memory the process has committed for itself.
SIZE_T PrivateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(K32GetProcessMemoryInfo(process, &counters, sizeof counters));
    return counters.PagefileUsage;
}

using Changes = MsaaReader;

TEST_F(Changes, TheHelpButtonsDescriptionReachesTheReaderAndNothingElseOfItChanges) {
    const HWND help = Control(main_, L"?");
    const HWND convert = Control(main_, L"Convert");
    ASSERT_TRUE(help && convert);
    const TAccessible described = ReadWindow(help);
    const TAccessible plain = ReadWindow(convert);
    EXPECT_EQ(described.Description, kHelpDescription);
    EXPECT_EQ(plain.Description, L"");
    // The rest is the system's own object for a button, as for Convert.
    EXPECT_EQ(described.Name, L"?");
    EXPECT_EQ(described.Role, plain.Role);
    EXPECT_EQ(described.State, plain.State);
    // Readers ask again and again, some never taking the object they asked
    // for: the program keeps answering with its one object. (Under Wine an
    // answer takes 7 ms and one not taken keeps about 2 KB of the system's
    // until the program ends: a mapping and an atom of LresultFromObject.)
    const SIZE_T before = PrivateBytes(static_cast<HANDLE>(program_->Handle()));
    for (int i = 0; i < 200; ++i) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutW(help, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT),
                                        SMTO_ABORTIFHUNG, 2000, &result))
            << "request " << i;
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(ReadWindow(help).Description, kHelpDescription) << "read " << i;
    }
    const SIZE_T after = PrivateBytes(static_cast<HANDLE>(program_->Handle()));
    EXPECT_LT(after, before + 2 * 1024 * 1024) << before << " bytes before, " << after << " after";
}

TEST_F(Changes, ACheckBoxToggledAndACaptionChangedAreEachToldOnce) {
    Hook(EVENT_OBJECT_STATECHANGE);
    Hook(EVENT_OBJECT_NAMECHANGE);
    const HWND options = OpenFromAbout(L"Options", kOptionsTitle);
    ASSERT_TRUE(options);
    // Windows' own check box and push button tell of a new state or caption
    // themselves; Wine's tell nothing, and the program adds nothing there
    // that Windows would then tell twice.
    const std::size_t bySystem = UnderWine() ? 0 : 1;

    const HWND box = Control(options, L"Startup with Hex edit box selected");
    ASSERT_TRUE(box);
    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Heard().clear();
    Click(box);
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Pump(200ms);
    EXPECT_EQ(Count(EVENT_OBJECT_STATECHANGE, box), bySystem);

    // Without the program's file in its folder the copy cannot be made,
    // and the label and the button say so.
    const HWND create = Control(options, L"Create a Personalised Numora");
    const HWND label = Control(options, L"The new version will be saved as;  Numora2.exe");
    ASSERT_TRUE(create && label);
    Heard().clear();
    Click(create);
    const std::wstring failed = L"Cannot create file if Numora2.exe is running!";
    ASSERT_TRUE(PumpUntil([&] { return WindowText(label) == failed; }));
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_OBJECT_NAMECHANGE, label) > 0; }, 2s));
    Pump(200ms);
    EXPECT_EQ(Count(EVENT_OBJECT_NAMECHANGE, label), 1u);
    EXPECT_EQ(ReadWindow(label).Name, failed);
    EXPECT_EQ(WindowText(create), L"Sorry! did NOT create file.");
    EXPECT_EQ(Count(EVENT_OBJECT_NAMECHANGE, create), bySystem);
    // Nothing else was told: the captions written again unchanged are not.
    EXPECT_EQ(std::count_if(Heard().begin(), Heard().end(),
                            [](const TWinEvent& heard) {
                                return heard.Event == EVENT_OBJECT_NAMECHANGE &&
                                       heard.Object == OBJID_CLIENT;
                            }),
              static_cast<std::ptrdiff_t>(1 + bySystem));
}

} // namespace
