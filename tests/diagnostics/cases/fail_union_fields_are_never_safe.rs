// A valid union does not make any of its fields valid: there is no
// projection of a union field from a pointer to a valid union.
use quarvel::pointer::Ptr;
use quarvel::project_clients::ProjectDerive;
use quarvel::{ident_id, UNION_VARIANT_ID};
use quarvel_derive::{Immutable, Project};

#[derive(Project, Immutable)]
pub union Either {
    pub flag: bool,
    pub byte: u8,
}

pub fn flag(value: &Either) {
    let ptr = Ptr::from_ref(value);
    let _ = ptr.project::<ProjectDerive, _, { UNION_VARIANT_ID }, { ident_id!(flag) }>();
    let _ = ptr
        .forget_validity()
        .project::<ProjectDerive, _, { UNION_VARIANT_ID }, { ident_id!(flag) }>();
}
