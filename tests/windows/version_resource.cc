// Checks that a built program carries a version resource that names the
// product "Tarvelo", describes the file and gives the version that the build
// set, in its strings and in its fixed numbers alike.
//
// Usage: version_resource PROGRAM.exe VERSION (as "1.2.3"). Status 0 when the
// resource is as it should be, 1 with the reasons on standard error when it
// is not.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
  w.resize(static_cast<size_t>(n - 1));
  return w;
}

// A string of the US English, Unicode table; empty when there is none.
std::wstring Value(std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: version_resource PROGRAM.exe VERSION\n");
    return 2;
  }
  const std::wstring program = Wide(argv[1]);
  const std::wstring version = Wide(argv[2]);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) {
    std::fprintf(stderr, "version_resource: %s has no version resource\n", argv[1]);
    return 1;
  }
  std::vector<char> info(size);
  if (!GetFileVersionInfoW(program.c_str(), 0, size, info.data())) {
    std::fprintf(stderr, "version_resource: %s: its version resource cannot be read\n", argv[1]);
    return 1;
  }
  int failures = 0;
  const auto expect = [&](const wchar_t* name, const std::wstring& got, const std::wstring& want) {
    if (got == want) return;
    std::fprintf(stderr, "version_resource: %ls is \"%ls\", not \"%ls\"\n", name, got.c_str(),
                 want.c_str());
    ++failures;
  };
  expect(L"ProductName", Value(info, L"ProductName"), L"Tarvelo");
  expect(L"ProductVersion", Value(info, L"ProductVersion"), version);
  expect(L"FileVersion", Value(info, L"FileVersion"), version);
  expect(L"OriginalFilename", Value(info, L"OriginalFilename"), L"tarvelo.exe");
  if (Value(info, L"FileDescription").empty()) {
    std::fprintf(stderr, "version_resource: no FileDescription\n");
    ++failures;
  }

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof *fixed) {
    std::fprintf(stderr, "version_resource: no fixed file information\n");
    return 1;
  }
  const auto numbers = [](DWORD ms, DWORD ls) {
    return std::to_wstring(HIWORD(ms)) + L"." + std::to_wstring(LOWORD(ms)) + L"." +
           std::to_wstring(HIWORD(ls)) + L"." + std::to_wstring(LOWORD(ls));
  };
  expect(L"the fixed file version", numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS),
         version + L".0");
  expect(L"the fixed product version",
         numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS), version + L".0");
  return failures == 0 ? 0 : 1;
}
