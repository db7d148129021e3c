/*
 * Exposes the interpreter to reflection and forwards its work to a shared context, which holds the
 * globals, the origin and the error handler; execute compiles the tree into a unit and runs the
 * unit's first proto.
 */
#include "hscript/Interp.h"

#include "core/Reflect.h"
#include "hscript/run/Runtime.h"

namespace hscript {

REFLECT_CLASS(Interp, Object, "hscript.Interp") {
    c.getter("variables", [](Interp& i) { return i.variables(); });
    c.method("execute", [](Interp& i, const Dynamic& program) {
        auto* e = program.as<Expr>();
        // Refused here, because a null program passed on to execute would quietly give null.
        if (!e) throw RuntimeError("execute needs a parsed program");
        return i.execute(Ref<Expr>(e));
    });
}

Interp::Interp() : ctx_(std::make_shared<run::Context>()) {}

// Called explicitly, since another owner of the shared context could keep it alive past this
// point.
Interp::~Interp() { ctx_->teardown(); }

const Map<std::string, Dynamic>& Interp::variables() const { return ctx_->globals; }

Dynamic Interp::execute(const Ref<Expr>& program) {
    if (!program) return Dynamic();
    std::shared_ptr<run::Unit> unit = run::compile(*program);
    return ctx_->run(*unit->protos[0], nullptr, Args());
}

void Interp::setOrigin(std::string origin) { ctx_->origin = std::move(origin); }
const std::string& Interp::origin() const { return ctx_->origin; }
void Interp::setCallbackErrorHandler(CallbackErrorHandler handler) { ctx_->onCallbackError = std::move(handler); }

}  // namespace hscript
