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

#include "platform/files.h"

namespace korvanda::data {

// The stamp of derived as it is now, when the record says it holds what
// source gives, source being as opened (its stamp); none otherwise.
std::optional<platform::FileStamp> DerivedIsCurrent(const platform::FileSystem& files, std::string_view derived,
                                                    std::string_view version, const platform::FileStamp& source);

// Records that derived, as it was opened (its stamp), was found to hold what
// source gives, source being as opened: only while both stamps are settled
// and still the files'. A failure to write it is left unsaid: the record
// only saves work.
void RecordDerived(const platform::FileSystem& files, std::string_view derived, std::string_view version,
                   const platform::FileStamp& source, std::string_view source_name,
                   const platform::FileStamp& derived_stamp);

}  // namespace korvanda::data
