# The comparison engine is linked by this benchmark only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(bench_${n} PRIVATE PkgConfig::BULLET)
