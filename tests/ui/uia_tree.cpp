// SPDX-License-Identifier: MIT
#include "tests/ui/uia_tree.h"

#include <QVariant>
#include <array>

#include "tests/ui/uia_core_api.h"

namespace uiatest {
namespace {

// Filled once by Load and then handed on by const reference. The functions below call these
// pointers without a null check, which holds because ReadTree goes on only when Load found all
// five.
struct CoreApi {
    uia::NodeFromHandle nodeFromHandle = nullptr;
    uia::NodeRelease nodeRelease = nullptr;
    uia::GetPropertyValue getPropertyValue = nullptr;
    uia::Navigate navigate = nullptr;
    uia::NodeFromVariant nodeFromVariant = nullptr;
};

template <typename Function>
Function Lookup(HMODULE library, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): how GetProcAddress is used
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

bool Load(CoreApi& api) {
    // The handle is not freed: the pointers kept in `api` lead into this library, so it must stay
    // loaded as long as they are used.
    HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
    if (library == nullptr) {
        return false;
    }
    api.nodeFromHandle = Lookup<uia::NodeFromHandle>(library, "UiaNodeFromHandle");
    api.nodeRelease = Lookup<uia::NodeRelease>(library, "UiaNodeRelease");
    api.getPropertyValue = Lookup<uia::GetPropertyValue>(library, "UiaGetPropertyValue");
    api.navigate = Lookup<uia::Navigate>(library, "UiaNavigate");
    api.nodeFromVariant = Lookup<uia::NodeFromVariant>(library, "UiaHUiaNodeFromVariant");
    return api.nodeFromHandle != nullptr && api.nodeRelease != nullptr &&
           api.getPropertyValue != nullptr && api.navigate != nullptr &&
           api.nodeFromVariant != nullptr;
}

// The cast to unsigned keeps a failure code, which is negative as an HRESULT, at eight digits
// without a sign: E_FAIL gives 0x80004005, and a small code is padded, 5 giving 0x00000005.
QString Hresult(HRESULT result) {
    return QStringLiteral("0x%1").arg(static_cast<quint32>(result), 8, 16, QLatin1Char('0'));
}

// A property's value: a string or a number, a null variant for anything else (UIA's "not
// supported" value, an empty variant).
QVariant Property(const CoreApi& api, uia::Node node, uia::PropertyId property) {
    VARIANT value;
    // Initialized before the call so that VariantClear below is valid even when the call fails and
    // leaves it untouched.
    VariantInit(&value);
    QVariant read;
    if (SUCCEEDED(api.getPropertyValue(node, property, &value))) {
        if (V_VT(&value) == VT_BSTR && V_BSTR(&value) != nullptr) {
            // The length comes from the BSTR itself, so a null character inside the text does not
            // cut it short.
            read = QString::fromWCharArray(V_BSTR(&value),
                                           static_cast<int>(SysStringLen(V_BSTR(&value))));
        } else if (V_VT(&value) == VT_I4) {
            read = static_cast<int>(V_I4(&value));
        }
    }
    VariantClear(&value);
    return read;
}

// The element in `direction` from `node`, or null at the end: UiaNavigate gives it in the
// first cell of its cache request's array.
uia::Node Step(const CoreApi& api, uia::Node node, int direction) {
    // A condition that is always true, so navigation skips no element.
    uia::Condition everything{uia::kTrueCondition};
    uia::CacheRequest request{&everything, uia::kTreeScopeElement, nullptr, 0, nullptr,
                              0,           uia::kElementModeFull};
    SAFEARRAY* found = nullptr;
    BSTR structure = nullptr;
    uia::Node next = nullptr;
    if (SUCCEEDED(api.navigate(node, direction, &everything, &request, &found, &structure)) &&
        found != nullptr) {
        // The array has two dimensions, which SafeArrayGetLBound counts from 1. The first cell is
        // found from their lower bounds, not assumed to be at 0, 0.
        std::array<LONG, 2> first{};
        SafeArrayGetLBound(found, 1, &first[0]);
        SafeArrayGetLBound(found, 2, &first[1]);
        VARIANT cell;
        VariantInit(&cell);
        // SafeArrayGetElement copies the cell, so the copy is cleared here and the array destroyed
        // separately below.
        if (SUCCEEDED(SafeArrayGetElement(found, first.data(), &cell))) {
            api.nodeFromVariant(&cell, &next);
        }
        VariantClear(&cell);
    }
    if (found != nullptr) {
        SafeArrayDestroy(found);
    }
    SysFreeString(structure);
    return next;
}

// NOLINTNEXTLINE(misc-no-recursion): the window's tree is a few levels deep.
void Walk(const CoreApi& api, uia::Node node, int depth, QList<Element>& elements) {
    const QVariant type = Property(api, node, uia::kControlTypeProperty);
    elements.append({depth, type.isValid() ? type.toInt() : -1,
                     Property(api, node, uia::kNameProperty).toString()});
    // Parents come before their children in the list. Walk owns each child that Step returns and
    // releases it; `node` stays the caller's to release.
    for (uia::Node child = Step(api, node, uia::kNavigateFirstChild); child != nullptr;) {
        Walk(api, child, depth + 1, elements);
        // The sibling is reached from `child`, so this must come before its release.
        const uia::Node next = Step(api, child, uia::kNavigateNextSibling);
        api.nodeRelease(child);
        child = next;
    }
}

}  // namespace

Tree ReadTree(void* window) {
    static CoreApi api;
    // Loading is tried once per process, and a failure is remembered too.
    static const bool loaded = Load(api);
    if (!loaded) {
        return {{}, QStringLiteral("uiautomationcore.dll or one of its functions is missing")};
    }
    uia::Node root = nullptr;
    const HRESULT result = api.nodeFromHandle(static_cast<HWND>(window), &root);
    if (FAILED(result) || root == nullptr) {
        return {{}, QStringLiteral("UiaNodeFromHandle: ") + Hresult(result)};
    }
    Tree tree;
    Walk(api, root, 0, tree.elements);
    api.nodeRelease(root);
    return tree;
}

QString Described(const Tree& tree) {
    QString text = tree.error;
    for (const Element& element : tree.elements) {
        // At depth 2 the line starts with four spaces. The name is filled in last, so a "%1"
        // within it is not taken for a placeholder.
        text += QStringLiteral("\n%1%2 %3")
                    .arg(QString(static_cast<qsizetype>(element.depth) * 2, QLatin1Char(' ')))
                    .arg(element.controlType)
                    .arg(element.name);
    }
    return text;
}

}  // namespace uiatest
