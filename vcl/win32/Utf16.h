// UTF-8 in the library, UTF-16 in the wide Win32 calls.
#pragma once

#include <string>

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
