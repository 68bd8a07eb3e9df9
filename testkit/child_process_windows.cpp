// Starting a program on Windows: CreateProcessW with a quoted command line, an environment block
// and inherited handles for the child's streams.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "testkit/child_process.h"

namespace testing_support {

namespace {

// `text`, UTF-8, in the UTF-16 that Windows' wide calls take.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// `text`, UTF-16, back in UTF-8.
std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// One argument as the C runtime's command line parser gives it back: quoted, with the
// backslashes before a quote (and before the closing one) doubled.
std::wstring quotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// A handle the child inherits: `path` opened to read, or written anew; NUL when empty.
HANDLE inheritedHandle(const fs::path& path, bool forWriting) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const std::wstring name = path.empty() ? std::wstring(L"NUL") : path.wstring();
  return CreateFileW(name.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                     forWriting && !path.empty() ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A copy the child inherits of this process's own stream `which` (STD_OUTPUT_HANDLE, ...).
HANDLE inheritedCopyOf(DWORD which) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  const HANDLE own = GetStdHandle(which);
  if (own == nullptr || own == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return INVALID_HANDLE_VALUE;
  }
  return copy;
}

}  // namespace

int currentProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

void setEnvironment(const std::string& name, const std::string& value) {
  // The C runtime's copy for getenv, and the process's own for the programs it starts.
  _putenv_s(name.c_str(), value.c_str());
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

void unsetEnvironment(const std::string& name) {
  // An empty value is how the C runtime takes a name out.
  _putenv_s(name.c_str(), "");
  SetEnvironmentVariableA(name.c_str(), nullptr);
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options) {
  std::wstring commandLine;
  for (const std::string& argument : arguments) {
    if (!commandLine.empty()) commandLine += L' ';
    commandLine += quotedArgument(wide(argument));
  }
  std::vector<std::string> current;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
      current.push_back(narrow(entry));
    }
    FreeEnvironmentStringsW(block);
  }
  std::wstring environmentBlock;
  for (const std::string& entry : changedEnvironment(current, options)) {
    environmentBlock += wide(entry) + L'\0';
  }
  environmentBlock += L'\0';
  HANDLE streams[3] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
  if (options.inheritStreams) {
    streams[0] = inheritedCopyOf(STD_INPUT_HANDLE);
    streams[1] = inheritedCopyOf(STD_OUTPUT_HANDLE);
    streams[2] = inheritedCopyOf(STD_ERROR_HANDLE);
  } else {
    streams[0] = inheritedHandle(options.standardInput, false);
    streams[1] = inheritedHandle(options.standardOutput, true);
    streams[2] = inheritedHandle(options.standardError, true);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = streams[0];
  startup.hStdOutput = streams[1];
  startup.hStdError = options.errorToOutput && !options.inheritStreams ? streams[1] : streams[2];
  PROCESS_INFORMATION started{};
  const std::wstring folder = options.workingDirectory.wstring();
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT, environmentBlock.data(),
                     folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    id_ = static_cast<int>(started.dwProcessId);
  }
  for (const HANDLE stream : streams) {
    if (stream != INVALID_HANDLE_VALUE) CloseHandle(stream);
  }
}

bool ChildProcess::ended() {
  if (finished_ || !started()) return finished_;
  DWORD code = 0;
  if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(process_, &code)) {
    finished_ = true;
    status_ = static_cast<int>(code);
  }
  return finished_;
}

void ChildProcess::askToEnd() {
  kill();
}

void ChildProcess::kill() {
  if (!started() || ended()) return;
  TerminateProcess(process_, 137);
}

void ChildProcess::release() {
  if (process_ != nullptr) CloseHandle(process_);
  process_ = nullptr;
}

}  // namespace testing_support
