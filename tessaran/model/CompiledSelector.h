#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace tessaran {

class ParamNode;

// A value expression or a selector with its condition, parsed once and kept by its text in
// a bounded cache of the calling thread. It walks the tree's nodes directly instead of building and splitting
// path texts; where a node name could change how a path text reads (a ".", "*" or "{" in
// it), or the text nests too deep, it declines and the caller evaluates the text itself.
class CompiledSelector
{
public:
    struct Program;

    // The compiled form of "FROM_<kind>{selector:parameter}"; owned by the cache, valid until
    // this thread's next lookup.
    static const CompiledSelector *ForExpression(const QString &expression);
    // The compiled form of a selector with its condition; as above.
    static const CompiledSelector *ForSelector(const QString &selector, const QString &condition);
    static constexpr int CacheLimit = 1024;
    // Text between the first "{" and the last "}"; up to the end when no "}" follows.
    static QString InnerText(const QString &text);

    explicit CompiledSelector(std::shared_ptr<const Program> compiled);

    // GetValueList's result; false when declined (out is then unchanged).
    bool Values(const ParamNode *root, QStringList &out) const;
    // SelectNodes' result appended; false when declined (out is then unchanged).
    bool Paths(const ParamNode *root, QStringList &out) const;

private:
    std::shared_ptr<const Program> m_program;
};

} // namespace tessaran
