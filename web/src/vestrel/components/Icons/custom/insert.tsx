import { TextWrap } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvInsert = lucideDrawing(TextWrap, "qvInsert");
