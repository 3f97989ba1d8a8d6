// Which source a derived file was last found to hold the bytes of, kept in
// a small file beside them (".NAME.from"): while neither file has changed
// since, a start need not derive the file again only to compare it with
// what is there. A record holds settled stamps alone (FileSystem::Settled),
// so any later change to either file shows as another stamp; the version
// names the rules the derived bytes were made by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machine/files.h"

namespace korvanda::data {

// The stamp of derived as it is now, when the record says it holds what
// source gives, source being as opened (its stamp); none otherwise.
std::optional<machine::FileStamp> DerivedIsCurrent(const machine::FileSystem& files, std::string_view derived,
                                                   std::string_view version, const machine::FileStamp& source);

// Commits out, the file derived from source; when the file there held its
// bytes already and source did not change while it was read, records that
// it holds what source gives (only while both stamps are settled and still
// the files'). A failure to write the record is left unsaid: it only saves
// work. Returns Commit's answer.
bool CommitAndRecord(const machine::FileSystem& files, machine::DerivedFile& out, std::string_view derived,
                     std::string_view version, const machine::InputFile& source, std::string_view source_name);

}  // namespace korvanda::data
