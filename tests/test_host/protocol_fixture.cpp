/*
 * Loads the module on first use and keeps that one instance.
 */
#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {

host::Module& module() {
    static host::Module loaded(host::loaderPath(OVFX_MODULE_PATH));
    return loaded;
}

}  // namespace ovfx::test
