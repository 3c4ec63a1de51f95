#pragma once

#include <windows.h>

namespace dravenholt::standin {

// The stand-in's classes, one service manager each. The tests register the first for
// "com.sun.star.ServiceManager" in the apartment of its caller, so calls go straight to the
// object; and the second in the multithreaded apartment, so that calls from the program's
// office thread cross apartments through COM's proxies, as calls into the office's own process
// do. {C56D02D8-6805-4F04-B381-D3CC323A7B4F}, {6EB8EC42-4611-4BAD-9A6E-8ABE4A5AA4DE}
inline constexpr CLSID StandInClassId = {
    0xc56d02d8, 0x6805, 0x4f04, {0xb3, 0x81, 0xd3, 0xcc, 0x32, 0x3a, 0x7b, 0x4f}};
inline constexpr CLSID StandInRemoteClassId = {
    0x6eb8ec42, 0x4611, 0x4bad, {0x9a, 0x6e, 0x8a, 0xbe, 0x4a, 0x5a, 0xa4, 0xde}};

// What keeps the DLL loaded: living objects and locks of its class factory.
void ObjectMade();
void ObjectGone();
void LockModule(bool lock);

} // namespace dravenholt::standin
