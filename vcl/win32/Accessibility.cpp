// Support for assistive technologies on Windows.
//
// The standard controls answer Active Accessibility (and UI Automation
// through the system's proxies) by themselves. What they cannot know is a
// control's description: for a window that has one, WM_GETOBJECT is
// answered with the system's own object for it, wrapped so that only the
// description is added. Nothing of this is loaded until a screen reader
// asks: oleacc.dll and COM come with the first request.
#include "vcl/win32/Accessibility.h"

#include <ole2.h>

#include <oleacc.h>

namespace {

using TCreateStdAccessibleObject = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using TLresultFromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using TCoInitializeEx = HRESULT(WINAPI*)(LPVOID, DWORD);
using TSysAllocStringLen = BSTR(WINAPI*)(const OLECHAR*, UINT);

struct TActiveAccessibility {
    TCreateStdAccessibleObject CreateStdAccessibleObject = nullptr;
    TLresultFromObject LresultFromObject = nullptr;
    TSysAllocStringLen SysAllocStringLen = nullptr;
};

template <class T> T Function(HMODULE module, const char* name) {
    return module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

// Loaded on the GUI thread, which the objects' calls from other processes
// come in on: COM's single-threaded apartment, served by the program's
// own message loops. Null members when the system has no such support.
const TActiveAccessibility& ActiveAccessibility() {
    static const TActiveAccessibility loaded = [] {
        TActiveAccessibility functions;
        const auto coInitializeEx =
            Function<TCoInitializeEx>(LoadLibraryW(L"ole32.dll"), "CoInitializeEx");
        if (!coInitializeEx || FAILED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            return functions;
        }
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        functions.CreateStdAccessibleObject =
            Function<TCreateStdAccessibleObject>(oleacc, "CreateStdAccessibleObject");
        functions.LresultFromObject = Function<TLresultFromObject>(oleacc, "LresultFromObject");
        functions.SysAllocStringLen =
            Function<TSysAllocStringLen>(LoadLibraryW(L"oleaut32.dll"), "SysAllocStringLen");
        return functions;
    }();
    return loaded;
}

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

} // namespace

// The system's object for a window, every call passed on to it but the
// window's own description.
class TWin32Described final : public IAccessible {
  public:
    TWin32Described(HWND window, IAccessible* standard, std::wstring description)
        : Window(window), standard_(standard), description_(std::move(description)) {}
    TWin32Described(const TWin32Described&) = delete;
    TWin32Described& operator=(const TWin32Described&) = delete;

    // The window the standard object is for.
    const HWND Window;
    void SetDescription(const std::wstring& description) { description_ = description; }

    // IUnknown: this object for what it implements; the standard object's
    // other interfaces (its children's enumeration, its window) as they are,
    // but not a marshaller of its own, which would send readers the
    // standard object instead of this one.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == __uuidof(IMarshal)) {
            return E_NOINTERFACE;
        }
        return standard_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IAccessible: the description of the window itself is ours.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!IsSelf(child)) {
            return standard_->get_accDescription(child, description);
        }
        if (!description) {
            return E_POINTER;
        }
        *description = ActiveAccessibility().SysAllocStringLen(
            description_.c_str(), static_cast<UINT>(description_.size()));
        return *description ? S_OK : E_OUTOFMEMORY;
    }

    // IDispatch and the rest of IAccessible: the standard object's answers.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception,
                                 argumentError);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    ~TWin32Described() { standard_->Release(); }
    IAccessible* const standard_;
    std::wstring description_;
    LONG references_ = 1;
};

bool AnswerDescribed(HWND window, WPARAM wParam, LPARAM lParam, const std::wstring& description,
                     TWin32Described*& described, LRESULT& result) {
    // The object id comes as a 32-bit value, whatever lParam's width.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) {
        return false;
    }
    const TActiveAccessibility& active = ActiveAccessibility();
    if (!active.CreateStdAccessibleObject || !active.LresultFromObject ||
        !active.SysAllocStringLen) {
        return false;
    }
    // One object for the window, however often a reader asks for it; a
    // window made again has a standard object of its own.
    if (described && described->Window != window) {
        ReleaseDescribed(described);
    }
    if (!described) {
        IAccessible* standard = nullptr;
        if (FAILED(active.CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                    reinterpret_cast<void**>(&standard))) ||
            !standard) {
            return false;
        }
        described = new TWin32Described(window, standard, description);
    }
    result = active.LresultFromObject(__uuidof(IAccessible), wParam,
                                      static_cast<IAccessible*>(described));
    return true;
}

void SetDescription(TWin32Described* described, const std::wstring& description) {
    if (described) {
        described->SetDescription(description);
    }
}

void ReleaseDescribed(TWin32Described*& described) {
    if (described) {
        described->Release();
        described = nullptr;
    }
}
