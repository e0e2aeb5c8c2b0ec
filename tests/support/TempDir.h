// A fresh folder under the system's temporary folder, removed with its contents at the end.
#pragma once

#include <string>

namespace bb::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Every byte of the file at `path`, read as it is; empty when there is none to read.
std::string FileBytes(const std::string& path);

} // namespace bb::test
