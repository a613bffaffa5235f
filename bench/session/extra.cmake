# A session benchmark plays the runner's own loop: it needs the app's runner.
target_link_libraries(bench_${n} PRIVATE overcity_app)
# Symbol names for OC_ALLOC_TRACE's call stacks.
target_link_options(bench_${n} PRIVATE -rdynamic)
