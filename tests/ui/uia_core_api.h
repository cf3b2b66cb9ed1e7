// SPDX-License-Identifier: MIT
#pragma once

// The few parts of UI Automation's core API (uiautomationcoreapi.h) that the UIA client uses.
// MinGW-w64's own header does not compile as C++ (one parameter is named `new`), and it has
// no import library for uiautomationcore.dll: the functions are looked up when loaded.

#include <windows.h>
#include <oleauto.h>

namespace uia {

using Node = struct NodeHandle*;  // HUIANODE
using PropertyId = int;

// Property ids and control types, as Microsoft documents them (UIAutomationClient.idl).
constexpr PropertyId kControlTypeProperty = 30003;
constexpr PropertyId kNameProperty = 30005;

constexpr int kTrueCondition = 0;        // ConditionType_True
constexpr int kTreeScopeElement = 1;     // TreeScope_Element
constexpr int kElementModeFull = 1;      // AutomationElementMode_Full
constexpr int kNavigateNextSibling = 1;  // NavigateDirection_NextSibling
constexpr int kNavigateFirstChild = 3;   // NavigateDirection_FirstChild

struct Condition {  // struct UiaCondition
    int conditionType;
};

struct CacheRequest {  // struct UiaCacheRequest
    Condition* viewCondition;
    int scope;
    PropertyId* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode;
};

using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
using NodeRelease = BOOL(WINAPI*)(Node);
using GetPropertyValue = HRESULT(WINAPI*)(Node, PropertyId, VARIANT*);
using Navigate = HRESULT(WINAPI*)(Node, int direction, Condition*, CacheRequest*, SAFEARRAY**,
                                  BSTR*);
using NodeFromVariant = HRESULT(WINAPI*)(VARIANT*, Node*);

}  // namespace uia
