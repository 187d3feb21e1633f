#pragma once

#include "validation/XmlValidation.h"

#include <QList>
#include <QString>
#include <future>
#include <thread>
#include <vector>

namespace quillon {

struct ReturnKind;
struct ReturnContext;

// The schemas of a run's files, loaded one after another on a thread of their own as soon as the
// run has sent its lists, so that no file waits for its schema as it starts. A schema that cannot
// be loaded throws where its file takes it, as it would have as the file started.
class SchemasAhead {
public:
    SchemasAhead(const QList<const ReturnKind*>& kinds, const ReturnContext& context);
    ~SchemasAhead(); // waits for those still being loaded
    SchemasAhead(const SchemasAhead&) = delete;
    SchemasAhead& operator=(const SchemasAhead&) = delete;

    // The kind's schema, once loaded; each is taken once.
    FileSchema take(const ReturnKind& kind);

private:
    std::vector<const ReturnKind*> m_kinds;
    std::vector<std::future<FileSchema>> m_schemas; // the kinds', in their order
    std::thread m_loader;
};

} // namespace quillon
