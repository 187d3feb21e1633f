#include "returns/SchemasAhead.h"

#include "returns/ReturnContext.h"
#include "returns/ReturnKind.h"
#include "returns/ReturnPaths.h"
#include "validation/LibXml.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quillon {

QString SchemaFileOf(const ReturnContext& context, const ReturnKind& kind) {
    return context.schemaFolder.isEmpty() ? SchemaPath(context.programFolder, kind)
                                          : SchemaPathIn(context.schemaFolder, kind);
}

SchemasAhead::SchemasAhead(const QList<const ReturnKind*>& kinds, const ReturnContext& context)
    : m_kinds(kinds.cbegin(), kinds.cend()), m_loaded(m_kinds.size()) {
    std::vector<std::pair<QString, QString>> sources;
    for (std::size_t i = 0; i < m_kinds.size(); ++i) {
        sources.emplace_back(SchemaFileOf(context, *m_kinds[i]), m_kinds[i]->recordElement);
        m_taken.push_back(m_loaded[i].get_future());
    }
    xml::RefuseExternalResources(); // the parser is set up here, before any thread uses it
    m_loader = std::thread([this, sources = std::move(sources)] {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            try {
                m_loaded[i].set_value(LoadFileSchema(sources[i].first, sources[i].second));
            } catch (...) {
                m_loaded[i].set_exception(std::current_exception());
            }
        }
    });
}

SchemasAhead::~SchemasAhead() {
    m_loader.join();
}

FileSchema SchemasAhead::take(const ReturnKind& kind) {
    const auto found = std::find(m_kinds.cbegin(), m_kinds.cend(), &kind);
    return m_taken[std::size_t(found - m_kinds.cbegin())].get();
}

} // namespace quillon
