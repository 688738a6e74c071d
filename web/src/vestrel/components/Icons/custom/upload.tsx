import { Upload } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvUpload = lucideDrawing(Upload, "qvUpload");
