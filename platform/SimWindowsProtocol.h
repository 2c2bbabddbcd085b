// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages by which the simulator stand-in publishes its windows on a local
// socket: one JSON object per line each way, a request and then its answer.

#include <QLatin1String>
#include <QString>

namespace platform::simwindows {

// The socket's path: NAVORIA_SIM_WINDOWS when set, else navoria-sim-windows in
// the user's private runtime folder.
QString defaultEndpoint();

// No request or answer is longer; a longer one ends the connection.
constexpr qsizetype MaxMessageBytes = 16 * 1024;

// Request: {"op": one of these, and the fields the op names}.
// Answer: {"ok": true, "result": value} or {"ok": false}.
inline constexpr QLatin1String OpFind("find");             // class?, title? -> window
inline constexpr QLatin1String OpOwner("owner");           // window -> window
inline constexpr QLatin1String OpMinimised("minimised");   // window -> bool
inline constexpr QLatin1String OpText("text");             // window -> string
inline constexpr QLatin1String OpMenuBar("menuBar");       // window -> menu
inline constexpr QLatin1String OpSubMenu("subMenu");       // menu, position -> menu
inline constexpr QLatin1String OpMenuItemId("menuItemId"); // menu, position -> id
inline constexpr QLatin1String OpCommand("command");       // window, id -> bool
inline constexpr QLatin1String OpDialogItem("dialogItem"); // window, id -> window
inline constexpr QLatin1String OpSetText("setText");       // window, text -> bool
inline constexpr QLatin1String OpShow("show");             // window, show -> bool

inline constexpr QLatin1String KeyOp("op");
inline constexpr QLatin1String KeyClass("class");
inline constexpr QLatin1String KeyTitle("title");
inline constexpr QLatin1String KeyWindow("window");
inline constexpr QLatin1String KeyMenu("menu");
inline constexpr QLatin1String KeyPosition("position");
inline constexpr QLatin1String KeyId("id");
inline constexpr QLatin1String KeyText("text");
inline constexpr QLatin1String KeyShow("show");
inline constexpr QLatin1String KeyOk("ok");
inline constexpr QLatin1String KeyResult("result");

} // namespace platform::simwindows
