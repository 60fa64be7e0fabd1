// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSet.h"

#include <memory>
#include <set>
#include <stdexcept>

#include "platform/BinaryFile.h"

namespace veltrona {

void WriteFileSet(const std::vector<FileInSet>& files) {
    // Every file to its temporary, complete on the disk, before any name changes. A failure
    // here throws; the destructors remove the temporaries made so far.
    std::vector<std::unique_ptr<BinaryWriter>> writers;
    writers.reserve(files.size());
    std::set<QByteArray> targets;
    for (const FileInSet& file : files) {
        writers.push_back(std::make_unique<BinaryWriter>(file.path));
        BinaryWriter& writer = *writers.back();
        if (!targets.insert(writer.targetName()).second) {
            throw std::logic_error("WriteFileSet: two files of the set are one file: " +
                                   writer.targetName().toStdString());
        }
        writer.write(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size()));
        writer.prepare();
    }

    // The renames, which can be taken back, before the writes in place, which cannot.
    std::vector<BinaryWriter*> order;
    for (const auto& writer : writers) {
        if (!writer->writesInPlace()) order.push_back(writer.get());
    }
    for (const auto& writer : writers) {
        if (writer->writesInPlace()) order.push_back(writer.get());
    }
    std::size_t swapped = 0;
    try {
        for (; swapped < order.size(); ++swapped) order[swapped]->swapIn();
    } catch (const IoError&) {
        while (swapped > 0) (void)order[--swapped]->swapBack();
        throw;
    }
    for (BinaryWriter* writer : order) writer->discardReplaced();
}

}  // namespace veltrona
