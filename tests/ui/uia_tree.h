// SPDX-License-Identifier: MIT
#pragma once

// A window's UI Automation tree as a Windows screen reader reads it, through Windows' own
// uiautomationcore.dll (Wine's under Wine): each element's control type and name, in the
// tree's order, by UIA's core functions (UiaNodeFromHandle, UiaNavigate,
// UiaGetPropertyValue). Wine 8 has no IUIAutomation object (its DllGetClassObject is a stub),
// no patterns (UiaGetPatternProvider, InvokePattern_Invoke are stubs), no types for the
// patterns' properties (a field's ValueValue reads as "not supported"), and no events.
//
// Read in the window's own process, whose thread must be in COM's multithreaded apartment:
// Qt's providers ask for UseComThreading, and Wine 8 then calls them through the global
// interface table from its own provider and client threads while the window's thread waits
// in a SendMessage to those threads, which runs no COM call: from another process, the
// window's name and control type are read, and the first UiaNavigate never returns; in the
// window's own single-threaded apartment, UiaNodeFromHandle itself never returns.

#include <QList>
#include <QString>

namespace uiatest {

// Control type ids, as Microsoft documents them (UIA_ButtonControlTypeId ...).
enum ControlType : int {
    kButton = 50000,
    kComboBox = 50003,
    kEdit = 50004,
    kText = 50020,
    kCustom = 50025,
    kWindow = 50032,
};

struct Element {
    int depth;        // 0: the window
    int controlType;  // -1 when UIA gives none
    QString name;
};

struct Tree {
    QList<Element> elements;
    QString error;  // what failed, with its HRESULT; empty when the tree was read
};

// The tree of the window with this handle (an HWND), read by UiaNodeFromHandle, then
// UiaNavigate to each first child and next sibling.
Tree ReadTree(void* window);

// The tree, one element a line, indented by depth: for a failing test's message.
QString Described(const Tree& tree);

}  // namespace uiatest
